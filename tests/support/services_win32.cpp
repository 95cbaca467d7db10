#include "platform/win32/com/com_services.h"
#include "platform/win32/net/cng_crypto.h"
#include "support/services.h"

namespace talvo::testing {

std::unique_ptr<ScriptEngine> RealScriptEngine() {
  return MakeScriptControlEngine();
}
std::unique_ptr<ScriptEngine> MissingScriptEngine() {
  return MakeScriptControlEngine(L"Talvo.NoSuchScriptControl");
}
std::unique_ptr<HttpClient> RealHttpClient() {
  return MakeWindowsHttpClient();
}
std::unique_ptr<HttpClient> MissingHttpClient() {
  return MakeWindowsHttpClient(L"Talvo.NoSuchXmlHttp");
}
const int kShortTimeoutMs = 0;
std::unique_ptr<HttpClient> ShortTimeoutHttpClient() {
  return MakeWindowsHttpClient();
}

std::unique_ptr<Crypto> RealCrypto() {
  return MakeCngCrypto();
}

Crypto& SharedCrypto() {
  static const std::unique_ptr<Crypto> crypto = RealCrypto();
  return *crypto;
}

}  // namespace talvo::testing
