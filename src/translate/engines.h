// The two translation engines. Each reaches its service through a table of doors (the
// old request first, then the service's current ones) and remembers the door that answered
// last; one engine object may serve several threads at once as long as its script engine,
// HTTP client and cryptography can.
#pragma once

#include "platform/crypto.h"
#include "platform/http.h"
#include "platform/script.h"
#include "translate/doors.h"
#include "translate/engine.h"

namespace talvo {

// Engine 1: the Google Translate web API. Picks the direction from the text itself.
class GoogleEngine final : public Engine {
 public:
  GoogleEngine(ServiceHosts hosts, ScriptEngine& scripts, HttpClient& http,
               EngineOptions options = {});

  // The translation, or the empty Text when every door fails.
  Text GoogleTranslate(const Text& text) const { return Translate(text).text; }
  // The same, or why there is none.
  Translation Translate(const Text& text, const StillWanted& wanted = {}) const;
  Translation Translate(const Text& text, const StillWanted& wanted, const SoFar&) const override {
    return Translate(text, wanted);
  }
  // The service's last call got no HTTP answer from any door.
  bool Down() const override { return memory_.Down(); }
  // Every door tried once with the text, each bounded by timeoutMs.
  std::vector<DoorCheck> CheckDoors(const Text& text, int timeoutMs) const;
  // True when the text holds an ideograph in U+4E00..U+9FA5; false also when the script
  // cannot run.
  bool ContainsChinese(const Text& text) const;

 private:
  ServiceHosts hosts_;
  ScriptEngine& scripts_;
  HttpClient& http_;
  EngineOptions options_;
  mutable DoorMemory memory_;
};

// Engine 2: the iciba translation service, which picks the direction itself.
class IcibaEngine final : public Engine {
 public:
  IcibaEngine(ServiceHosts hosts, ScriptEngine& scripts, HttpClient& http, Crypto& crypto,
              EngineOptions options = {});

  Text IcibaTranslate(const Text& text) const { return Translate(text).text; }
  Translation Translate(const Text& text, const StillWanted& wanted = {}) const;
  Translation Translate(const Text& text, const StillWanted& wanted, const SoFar&) const override {
    return Translate(text, wanted);
  }
  bool Down() const override { return memory_.Down(); }
  std::vector<DoorCheck> CheckDoors(const Text& text, int timeoutMs) const;

 private:
  ServiceHosts hosts_;
  ScriptEngine& scripts_;
  HttpClient& http_;
  Crypto& crypto_;
  EngineOptions options_;
  mutable DoorMemory memory_;
};

}  // namespace talvo
