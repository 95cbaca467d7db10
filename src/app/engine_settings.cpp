#include "app/engine_settings.h"

#include "text/utf8.h"
#include "translate/json_read.h"

namespace talvo {

namespace {

constexpr int kVersion = 1;

// The key fields of a choice, with the names their store knows them by.
struct KeyField {
  const char* field;
  Text KeyedSettings::*member;
};
constexpr KeyField kKeyFields[] = {{"key", &KeyedSettings::key},
                                   {"secret", &KeyedSettings::secret}};

// The choices in a file's text, or nothing when it is not such a file.
std::optional<std::vector<EngineChoice>> Parse(const std::string& bytes, SecretStore& secrets,
                                               bool& keysMissing) {
  const auto json = ParseJsonData(bytes);
  if (!json || !json->is_object()) return std::nullopt;
  const Json* engines = JsonMember(*json, "engines");
  if (!engines || !engines->is_array()) return std::nullopt;
  std::vector<EngineChoice> choices;
  for (const Json& engine : *engines) {
    if (!engine.is_object()) return std::nullopt;
    EngineChoice choice;
    choice.id = JsonText(engine, "id");
    const Json* shown = JsonMember(engine, "shown");
    choice.shown = shown && shown->is_boolean() && shown->get<bool>();
    choice.name = FromUtf8(JsonText(engine, "name"));
    choice.settings.baseUrl = FromUtf8(JsonText(engine, "baseUrl"));
    choice.settings.model = FromUtf8(JsonText(engine, "model"));
    choice.settings.provider = JsonText(engine, "provider");
    for (const KeyField& k : kKeyFields) {
      const Json* sealed = JsonMember(engine, k.field);
      if (!sealed || !sealed->is_object()) continue;
      const SealedSecret stored{JsonText(*sealed, "how"), JsonText(*sealed, "value")};
      const auto secret = secrets.Unseal(choice.id + "." + k.field, stored);
      if (secret)
        choice.settings.*k.member = FromUtf8(*secret);
      else
        keysMissing = true;
    }
    choices.push_back(std::move(choice));
  }
  return choices;
}

}  // namespace

LoadedChoices LoadEngineChoices(FileSystem& fs, SecretStore& secrets, const Text& dataFolder) {
  LoadedChoices loaded;
  const Text path = dataFolder + kEnginesFile;
  const std::optional<std::string> bytes = fs.ReadWholeFile(path);
  if (bytes) {
    if (auto choices = Parse(*bytes, secrets, loaded.keysMissing)) {
      loaded.choices = std::move(*choices);
      return loaded;
    }
  } else if (!fs.FindEntry(path)) {
    return loaded;  // never saved: the defaults
  }
  // Cut short, filled with garbage, or unreadable: kept for the user, the defaults used.
  loaded.setAside = fs.RenameFile(path, dataFolder + kUnreadableEnginesFile);
  return loaded;
}

SavedChoices SaveEngineChoices(FileSystem& fs, SecretStore& secrets, const Text& dataFolder,
                               const std::vector<EngineChoice>& choices) {
  SavedChoices result;
  Json engines = Json::array();
  for (const EngineChoice& choice : choices) {
    Json engine = {{"id", choice.id}, {"shown", choice.shown}};
    if (!choice.name.empty()) engine["name"] = ToUtf8(choice.name);
    if (!choice.settings.baseUrl.empty()) engine["baseUrl"] = ToUtf8(choice.settings.baseUrl);
    if (!choice.settings.model.empty()) engine["model"] = ToUtf8(choice.settings.model);
    if (!choice.settings.provider.empty()) engine["provider"] = choice.settings.provider;
    for (const KeyField& k : kKeyFields) {
      const std::string name = choice.id + "." + k.field;
      const Text& secret = choice.settings.*k.member;
      if (secret.empty()) {
        secrets.Forget(name);
        continue;
      }
      const auto sealed = secrets.Seal(name, ToUtf8(secret));
      if (!sealed) {
        result.keysLeftOut = true;
        continue;
      }
      result.keysInFile = result.keysInFile || sealed->how == "file";
      if (result.keptBy.empty() || sealed->how == "file") result.keptBy = sealed->how;
      engine[k.field] = {{"how", sealed->how}, {"value", sealed->value}};
    }
    engines.push_back(std::move(engine));
  }
  const Json file = {{"version", kVersion}, {"engines", std::move(engines)}};
  result.saved = fs.WriteWholeFile(dataFolder + kEnginesFile,
                                   file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  return result;
}

}  // namespace talvo
