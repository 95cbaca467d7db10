// What a screen reader learns of one window, through AT-SPI (libatspi, as Orca uses it).
//   talvo_atspi_probe PID TITLE
//       prints the window's objects depth first, one per line:
//       role<TAB>name<TAB>states<TAB>actions
//       (states: F focused, f focusable, s showing; actions separated by commas)
//   talvo_atspi_probe PID TITLE NAME ACTION
//       does the action of the object of that name
// Exit status: 0 done, 2 no such application or window, 3 no such object or action, 1 usage.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

struct FreeString {
  void operator()(gchar* text) const { g_free(text); }
};

// Where a failed answer counts as none: passed as a call's GError**, freed after the call.
class IgnoredError {
 public:
  IgnoredError() = default;
  IgnoredError(const IgnoredError&) = delete;
  IgnoredError& operator=(const IgnoredError&) = delete;
  ~IgnoredError() {
    if (error_) g_error_free(error_);
  }
  operator GError**() { return &error_; }

 private:
  GError* error_ = nullptr;
};

// A string libatspi hands over, or "" for none.
std::string Take(gchar* text) {
  std::unique_ptr<gchar, FreeString> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

std::string Name(AtspiAccessible* object) {
  return Take(atspi_accessible_get_name(object, IgnoredError()));
}

std::vector<Ref<AtspiAccessible>> Children(AtspiAccessible* object) {
  std::vector<Ref<AtspiAccessible>> children;
  const int count = atspi_accessible_get_child_count(object, IgnoredError());
  for (int i = 0; i < count; ++i)
    if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, IgnoredError()))
      children.emplace_back(child);
  return children;
}

std::vector<std::string> Actions(AtspiAccessible* object) {
  std::vector<std::string> names;
  Ref<AtspiAction> action(atspi_accessible_get_action_iface(object));
  if (!action) return names;
  const int count = atspi_action_get_n_actions(action.get(), IgnoredError());
  for (int i = 0; i < count; ++i)
    names.push_back(Take(atspi_action_get_action_name(action.get(), i, IgnoredError())));
  return names;
}

void Print(AtspiAccessible* object) {
  const AtspiRole role = atspi_accessible_get_role(object, IgnoredError());
  std::string states;
  if (Ref<AtspiStateSet> set{atspi_accessible_get_state_set(object)}) {
    if (atspi_state_set_contains(set.get(), ATSPI_STATE_FOCUSED)) states += 'F';
    if (atspi_state_set_contains(set.get(), ATSPI_STATE_FOCUSABLE)) states += 'f';
    if (atspi_state_set_contains(set.get(), ATSPI_STATE_SHOWING)) states += 's';
  }
  std::string actions;
  for (const std::string& name : Actions(object)) actions += (actions.empty() ? "" : ",") + name;
  std::printf("%s\t%s\t%s\t%s\n", Take(atspi_role_get_name(role)).c_str(), Name(object).c_str(),
              states.c_str(), actions.c_str());
  for (const auto& child : Children(object)) Print(child.get());
}

Ref<AtspiAccessible> Find(AtspiAccessible* object, const std::string& name) {
  if (Name(object) == name) return Ref<AtspiAccessible>(ATSPI_ACCESSIBLE(g_object_ref(object)));
  for (const auto& child : Children(object))
    if (Ref<AtspiAccessible> found = Find(child.get(), name)) return found;
  return nullptr;
}

int DoAction(AtspiAccessible* window, const std::string& name, const std::string& wanted) {
  const Ref<AtspiAccessible> object = Find(window, name);
  if (!object) return 3;
  Ref<AtspiAction> action(atspi_accessible_get_action_iface(object.get()));
  const std::vector<std::string> names = Actions(object.get());
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted)
      return atspi_action_do_action(action.get(), static_cast<int>(i), IgnoredError()) ? 0 : 3;
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s PID TITLE [NAME ACTION]\n", argv[0]);
    return 1;
  }
  if (atspi_init() < 0) return 2;
  const unsigned pid = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const std::string title = argv[2];
  Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
  for (const auto& application : Children(desktop.get())) {
    if (atspi_accessible_get_process_id(application.get(), IgnoredError()) != pid) continue;
    // Every answer fresh from the program, never a cached state.
    atspi_accessible_set_cache_mask(application.get(), ATSPI_CACHE_NONE);
    for (const auto& window : Children(application.get())) {
      if (Name(window.get()) != title) continue;
      if (argc == 5) return DoAction(window.get(), argv[3], argv[4]);
      Print(window.get());
      return 0;
    }
  }
  return 2;
}
