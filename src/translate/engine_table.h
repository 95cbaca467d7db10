// Every engine the program has, in one table: its name, its heading, the fields the user
// fills in, and how it is made. The rest of the program knows engines only through it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto.h"
#include "platform/http.h"
#include "platform/script.h"
#include "translate/doors.h"
#include "translate/engine.h"
#include "translate/keyed/keyed_engine.h"

namespace talvo {

// What the user fills in for an engine.
enum EngineField : unsigned {
  kFieldKey = 1,
  kFieldSecret = 2,
  kFieldBaseUrl = 4,
  kFieldModel = 8,
  kFieldProvider = 16,
};

// The user's choice for one engine, as saved.
struct EngineChoice {
  std::string id;
  bool shown = false;
  Text name;  // its heading; empty: the table's
  KeyedSettings settings;
};

// Where the engines send their requests: the real hosts, or moved ones (loopback fakes).
struct Endpoints {
  ServiceHosts google = GoogleHosts();
  ServiceHosts iciba = IcibaHosts();
  // The engines one after the other, as earlier versions ran them: kept for a benchmark's
  // comparison, never set by the program itself.
  bool oneAfterTheOther = false;
  // The hosts of the engines with the user's key (not the chat model's: its base URL is its
  // own setting).
  std::optional<Endpoint> keyed = {};
};

struct EngineParts {
  ScriptEngine& scripts;
  HttpClient& http;
  Crypto& crypto;
  const Endpoints& endpoints;
  EngineOptions options = {};
};

// The environment variables talvo-cli takes an engine's fields from (null: none).
struct EngineVariables {
  const char* key = nullptr;
  const char* secret = nullptr;
  const char* baseUrl = nullptr;
  const char* model = nullptr;
  const char* provider = nullptr;
};

struct EngineRow {
  const char* id;
  const char* heading;  // UTF-8
  unsigned fields;
  bool shownByDefault;
  std::unique_ptr<Engine> (*make)(const EngineParts& parts, const EngineChoice& choice);
  // What the engines window calls the key fields (UTF-8).
  const char* keyLabel = "";
  const char* secretLabel = "";
  EngineVariables variables = {};
};

std::span<const EngineRow> EngineTable();
const EngineRow* FindEngineRow(std::string_view id);

// The popup shows at most this many sections.
inline constexpr std::size_t kMostSections = 4;

// Every engine of the table once: those of `saved` in their order (unknown ones and repeats
// left out), then the others with their defaults. Nothing saved: Google and iciba shown.
std::vector<EngineChoice> CompleteChoices(std::vector<EngineChoice> saved = {});

// The heading a choice shows: its own name, else the table's.
Text HeadingOf(const EngineChoice& choice);

}  // namespace talvo
