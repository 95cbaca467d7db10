#include "platform/linux/net/curl_http.h"
#include "platform/linux/net/openssl_crypto.h"
#include "platform/linux/script/duktape_engine.h"
#include "support/services.h"

namespace talvo::testing {

std::unique_ptr<ScriptEngine> RealScriptEngine() {
  return MakeDuktapeEngine();
}
std::unique_ptr<ScriptEngine> MissingScriptEngine() {
  return MakeDuktapeEngine([]() -> duk_hthread* { return nullptr; });
}
std::unique_ptr<HttpClient> RealHttpClient() {
  return MakeCurlHttpClient();
}
std::unique_ptr<HttpClient> MissingHttpClient() {
  return MakeCurlHttpClient(10000, 30000, "libtalvo-no-such-curl.so.4");
}
const int kShortTimeoutMs = 2000;
std::unique_ptr<HttpClient> ShortTimeoutHttpClient() {
  return MakeCurlHttpClient(kShortTimeoutMs / 2, kShortTimeoutMs);
}

std::unique_ptr<Crypto> RealCrypto() {
  return MakeOpenSslCrypto();
}

Crypto& SharedCrypto() {
  static const std::unique_ptr<Crypto> crypto = RealCrypto();
  return *crypto;
}

}  // namespace talvo::testing
