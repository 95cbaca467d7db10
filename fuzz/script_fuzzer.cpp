// libFuzzer target: one of the program's scripts on the Linux script host (Duktape, compiled
// with the fuzzer's instrumentation), fed arbitrary bytes as its argument. Crashes, sanitizer
// reports and inputs that run longer than the time-out are the findings.
//   TALVO_FUZZ_SCRIPT selects the script at build time: 1 Google parser, 2 iciba parser,
//   3 token, 4 the reading of iciba's signed answers (envelope, decryption, content).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/net/openssl_crypto.h"
#include "platform/linux/script/duktape_engine.h"
#include "translate/iciba_signed.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace {

talvo::ScriptEngine& Engine() {
  static const std::unique_ptr<talvo::ScriptEngine> engine = talvo::MakeDuktapeEngine();
  return *engine;
}

talvo::Crypto& Crypto() {
  static const std::unique_ptr<talvo::Crypto> crypto = talvo::MakeOpenSslCrypto();
  return *crypto;
}

// An odd first byte: the rest is the answer as it came. An even one: the rest is the
// decrypted content, sealed as the service seals it, so that the fuzzer reaches the content
// reader without having to find a valid cipher text.
talvo::Text SignedAnswer(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) return rest;
  const auto sealed = Crypto().Aes128Ecb(true, "aahc3TfyfCEmER33", rest, true);
  const auto content = sealed ? Crypto().Base64Encode(*sealed) : std::nullopt;
  return "{\"status\":1,\"content\":\"" + content.value_or("") + "\"}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const talvo::Text input(reinterpret_cast<const char*>(data), size);
#if TALVO_FUZZ_SCRIPT == 1
  talvo::RunScript(Engine(), talvo::GoogleParserScript, "Parser", input);
#elif TALVO_FUZZ_SCRIPT == 2
  talvo::RunScript(Engine(), talvo::IcibaParserScript, "Parser", input);
#elif TALVO_FUZZ_SCRIPT == 4
  talvo::ReadIcibaSigned(Engine(), Crypto(), SignedAnswer(data, size));
#else
  talvo::RunScript(Engine(), talvo::TokenScript, "tk", input);
#endif
  return 0;
}
