// libFuzzer target: one of the program's scripts on the Linux script host (Duktape, compiled
// with the fuzzer's instrumentation), fed arbitrary bytes as its argument. Crashes, sanitizer
// reports and inputs that run longer than the time-out are the findings.
//   TALVO_FUZZ_SCRIPT selects the script at build time: 1 Google parser, 2 iciba parser,
//   3 token.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/linux/duktape_engine.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace {

talvo::ScriptEngine& Engine() {
  static const std::unique_ptr<talvo::ScriptEngine> engine = talvo::MakeDuktapeEngine();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const talvo::Text input(reinterpret_cast<const char*>(data), size);
#if TALVO_FUZZ_SCRIPT == 1
  talvo::RunScript(Engine(), talvo::GoogleParserScript, "Parser", input);
#elif TALVO_FUZZ_SCRIPT == 2
  talvo::RunScript(Engine(), talvo::IcibaParserScript, "Parser", input);
#else
  talvo::RunScript(Engine(), talvo::TokenScript, "tk", input);
#endif
  return 0;
}
