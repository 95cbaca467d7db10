// The engines the user brings a key to: official APIs (DeepL, Baidu, Youdao) and any
// OpenAI-compatible chat model. Each is one door of the shared door machinery (its budget,
// down state, trace, no redirects), with readers that turn the service's refusals into reasons.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"
#include "platform/http.h"
#include "translate/doors.h"
#include "translate/endpoint.h"
#include "translate/engine.h"

namespace talvo {

// What the user filled in for an engine. Not every engine has every field.
struct KeyedSettings {
  Text key = {};
  Text secret = {};   // Baidu's key, Youdao's app secret
  Text baseUrl = {};  // the chat model's, up to (not including) "/chat/completions"
  Text model = {};
  std::string provider = {};  // the chat model's ready choice ("deepseek", ..., "other")
};

// What a keyed engine is given besides its settings.
struct KeyedServices {
  HttpClient& http;
  Crypto& crypto;
  EngineOptions options = {};
  // The service's host moved (a loopback fake); the chat model's base URL is its own.
  std::optional<Endpoint> endpoint = {};
};

// Whether a key may be sent to this URL: over HTTPS, or over plain HTTP only to this machine
// or an address of a private range (a local model server).
bool KeySafeFor(const Text& url);

// A text with a Chinese ideograph goes to English; anything else to Chinese.
bool HasChineseIdeograph(std::string_view utf8);

// One call of a keyed engine, as its door sees it.
struct KeyedCall;

class KeyedEngine : public Engine {
 public:
  KeyedEngine(KeyedSettings settings, KeyedServices services)
      : settings_(std::move(settings)), services_(std::move(services)) {}
  Translation Translate(const Text& text, const StillWanted& wanted,
                        const SoFar& soFar) const override;
  bool Down() const override { return memory_.Down(); }

  // The request for one piece of text, or nothing (then call.refusal may say why).
  virtual std::optional<HttpExchange> Request(const KeyedCall& call) const = 0;
  // The translation in an answer of any status, or "" after noting why in the call.
  virtual std::string Read(const KeyedCall& call, int status, const std::string& body) const = 0;

 protected:
  // The fields the engine cannot work without; a missing one is Refusal::NoKey.
  virtual bool Complete() const = 0;
  virtual const char* DoorName() const = 0;
  virtual PieceLimits Limits() const { return {}; }
  // The origin of the service's real host, or the moved one.
  Text Origin(const char* realOrigin) const;

  KeyedSettings settings_;
  KeyedServices services_;
  mutable DoorMemory memory_;
};

struct KeyedCall {
  const KeyedEngine* engine;
  Text text;     // the piece
  bool chinese;  // the whole text's direction
  // What the readers learn, for every piece of the call.
  struct Notes {
    std::mutex mutex;
    Refusal refusal = Refusal::None;
    std::string message;
  };
  std::shared_ptr<Notes> notes;
  const SoFar* soFar;
  const StillWanted* wanted;

  KeyedCall WithText(Text piece) const {
    return {engine, std::move(piece), chinese, notes, soFar, wanted};
  }
  void Refuse(Refusal why, std::string message = {}) const;
};

// Youdao's signed form of q (exposed for its test vectors).
std::string YoudaoSignInput(const std::string& q);

std::unique_ptr<Engine> MakeDeepLEngine(KeyedSettings settings, KeyedServices services);
std::unique_ptr<Engine> MakeChatEngine(KeyedSettings settings, KeyedServices services);
std::unique_ptr<Engine> MakeBaiduEngine(KeyedSettings settings, KeyedServices services);
std::unique_ptr<Engine> MakeYoudaoEngine(KeyedSettings settings, KeyedServices services);

}  // namespace talvo
