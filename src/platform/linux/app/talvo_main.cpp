// The Linux program: Qt widgets; the key state from X11, or in a Wayland session from the
// keyboard helper talvo-keys.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/engine_settings.h"
#include "app/startup.h"
#include "platform/folders.h"
#include "platform/linux/app/app.h"
#include "platform/linux/app/single_instance.h"
#include "platform/linux/qt/timer.h"
#include "platform/linux/system/session.h"
#include "platform/linux/wayland/helper_keys.h"
#include "platform/linux/x11/keys.h"
#include "platform/process.h"
#include "platform/threads.h"

namespace {

// Used when the display offers no key state: nothing is ever down.
class NoKeys final : public talvo::KeyStateSource {
 public:
  void Sample(talvo::KeySample& out) override { out.fill(0); }
};

}  // namespace

int main(int argc, char** argv) {
  if (const std::string why = talvo::KeepWindowsOnXcb(); !why.empty()) {
    std::fprintf(stderr, "talvo: %s\n", why.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  // Closing the last visible window must not end the program: it lives in the tray.
  QApplication::setQuitOnLastWindowClosed(false);

  // Before anything else: a second copy would watch the keyboard too and translate every
  // copy twice. It shows the running program's window instead and ends.
  const char* display = std::getenv("DISPLAY");
  talvo::SingleInstance instance(display ? display : "");
  if (!instance.first()) {
    if (!instance.AskRunningToShow(1000))
      std::fprintf(stderr, "talvo: another copy runs on this display but does not answer\n");
    return 0;
  }

  NoKeys noKeys;
  // In a Wayland session only the keyboard helper sees keys pressed in native Wayland
  // applications; XInput2 (on XWayland) sees those of X11 windows only.
  std::unique_ptr<talvo::KeyStateSource> keys;
  if (talvo::IsWaylandSession()) {
    std::string whyNot;
    keys = talvo::OpenHelperKeyState(talvo::HelperPath(), whyNot,
                                     [] { return talvo::OpenX11KeyState(); });
    if (!keys)
      std::fprintf(stderr,
                   "talvo: keys are read through XInput2 (Ctrl+C is seen only in X11 "
                   "windows): %s\n",
                   whyNot.c_str());
  }
  if (!keys) keys = talvo::OpenX11KeyState();
  std::unique_ptr<talvo::UiTimer> timer = talvo::MakeQtTimer();
  std::unique_ptr<talvo::LinuxApp> talvoApp;

  talvo::Program program({
      .keys = keys ? *keys : static_cast<talvo::KeyStateSource&>(noKeys),
      .timer = *timer,
      .threads = talvo::SystemThreads(),
      .fileSystem = talvo::SystemFileSystem(),
      .prepareProcess = talvo::PrepareProcess,
      .endProcess = talvo::EndProcessNow,
      .fatalMessage =
          [](const talvo::Text& caption, const talvo::Text& message) {
            QMessageBox::critical(nullptr, QString::fromStdString(caption),
                                  QString::fromStdString(message));
          },
  });
  const int rc = program.Start(
      [&talvoApp, &instance, argc, argv](talvo::Program& p) {
        // The user's choice of engines, as the last run saved it.
        talvo::EngineStorage storage{&talvo::SystemFileSystem(), &talvo::SystemSecretStore(),
                                     p.dataFolder()};
        storage.loaded =
            talvo::LoadEngineChoices(*storage.fs, *storage.secrets, storage.dataFolder);
        talvoApp = std::make_unique<talvo::LinuxApp>(
            p.hotkeys(), p.copyPending, [&p](int code) { p.ExitProgram(code); },
            talvo::EndpointsFromArguments(std::vector<talvo::Text>(argv, argv + argc)), nullptr,
            std::move(storage));
        talvoApp->Load();
        instance.Listen([&talvoApp] { talvoApp->OnAnotherStart(); });
        return true;
      },
      [&] { app.exec(); });
  program.ExitProgram(rc);
}
