// The two translation engines. Neither keeps state between calls, so one object may serve
// several threads at once as long as its script engine and HTTP client can.
#pragma once

#include "platform/http.h"
#include "platform/script.h"
#include "translate/endpoint.h"

namespace talvo {

// Engine 1: the Google Translate web API. Picks the direction from the text itself.
class GoogleEngine {
 public:
  GoogleEngine(Endpoint endpoint, ScriptEngine& scripts, HttpClient& http);

  // The translation, or the empty Text when anything fails.
  Text GoogleTranslate(const Text& text) const;
  // True when the text holds an ideograph in U+4E00..U+9FA5; false also when the script
  // cannot run.
  bool ContainsChinese(const Text& text) const;

  // The request URL for a text, as GoogleTranslate sends it.
  Text RequestUrl(const Text& text) const;

 private:
  Endpoint endpoint_;
  ScriptEngine& scripts_;
  HttpClient& http_;
};

// Engine 2: the iciba translation service, which picks the direction itself.
class IcibaEngine {
 public:
  IcibaEngine(Endpoint endpoint, ScriptEngine& scripts, HttpClient& http);

  Text IcibaTranslate(const Text& text) const;

 private:
  Endpoint endpoint_;
  ScriptEngine& scripts_;
  HttpClient& http_;
};

}  // namespace talvo
