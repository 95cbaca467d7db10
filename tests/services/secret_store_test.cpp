// The platform's store for the user's keys, for real: DPAPI under Wine; on Linux the Secret
// Service of a gnome-keyring-daemon that the test command starts in a D-Bus session of its own
// (TALVO_EXPECT_KEYRING=1), or without one, the settings file only the user can read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "app/engine_settings.h"
#include "platform/folders.h"
#include "platform/secrets.h"

namespace talvo {
namespace {

std::string Expected() {
#ifdef _WIN32
  return "dpapi";
#else
  const char* keyring = std::getenv("TALVO_EXPECT_KEYRING");
  if (keyring && std::string(keyring) == "1") return "keyring";
  // No Secret Service: not even one a desktop's session bus would start on demand.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/talvo-test-bus", 1);
  return "file";
#endif
}

// Every file under a folder, read whole.
std::string AllBytesUnder(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return all;
}

TEST(SecretStore, KeysComeBackAndAreNeverInTheDataFolderInClearText) {
  SecretStore& store = SystemSecretStore();
  const std::string key = "sk-" + std::to_string(std::random_device{}()) + "-TalvoTestKey";
  const auto sealed = store.Seal("test.key", key);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->how, Expected());
  EXPECT_EQ(store.Unseal("test.key", *sealed), key);

  // Through the settings as the program saves them, into a data folder of its own.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("talvo-secrets-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const Text dataFolder = folder.string() + SystemFileSystem().Separator();
  std::vector<EngineChoice> choices = CompleteChoices();
  for (EngineChoice& c : choices)
    if (c.id == "youdao") c.settings = {key, key + "-secret"};
  const SavedChoices saved = SaveEngineChoices(SystemFileSystem(), store, dataFolder, choices);
  ASSERT_TRUE(saved.saved);
  EXPECT_EQ(saved.keysInFile, Expected() == "file");
  const std::string everything = AllBytesUnder(folder);
  if (Expected() == "file") {
#ifndef _WIN32
    // No store: in the file, which only the user can read.
    const auto perms = std::filesystem::status(folder / kEnginesFile).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
#endif
  } else {
    EXPECT_EQ(everything.find(key), std::string::npos) << "a key in clear text in the folder";
  }
  const LoadedChoices loaded = LoadEngineChoices(SystemFileSystem(), store, dataFolder);
  EXPECT_FALSE(loaded.keysMissing || loaded.setAside);
  bool found = false;
  for (const EngineChoice& c : loaded.choices) {
    if (c.id != "youdao") continue;
    found = true;
    EXPECT_EQ(c.settings.key, key);
    EXPECT_EQ(c.settings.secret, key + "-secret");
  }
  EXPECT_TRUE(found);
  // Cleared keys leave the store.
  for (EngineChoice& c : choices) c.settings = {};
  SaveEngineChoices(SystemFileSystem(), store, dataFolder, choices);
  store.Forget("test.key");
  if (Expected() == "keyring") {
    EXPECT_FALSE(store.Unseal("youdao.key", {"keyring", ""}));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talvo
