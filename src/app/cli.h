// talvo-cli: one translation from the command line, through the same engines as the
// windows use.
#pragma once

#include <functional>
#include <iosfwd>
#include <vector>

#include "platform/crypto.h"
#include "platform/http.h"
#include "platform/script.h"
#include "translate/engine_table.h"

namespace talvo {

// args without the program name: [--engine google|iciba|deepl|chat|baidu|youdao]
// [--endpoint URL] [--trace] [--reflow] [--units] [TEXT]. The engines with the user's key take
// it from `saved` (asked only for them), or from the environment (TALVO_DEEPL_KEY, TALVO_CHAT_KEY,
// TALVO_CHAT_BASE_URL, TALVO_CHAT_MODEL, TALVO_CHAT_PROVIDER, TALVO_BAIDU_APPID,
// TALVO_BAIDU_KEY, TALVO_YOUDAO_APPKEY, TALVO_YOUDAO_SECRET), which wins.
// --endpoint puts every door of the engine at that scheme, host and port; --trace writes
// one line per door tried to err. Without TEXT the text is standard input, less one line
// break at its end. Writes exactly the result bytes to out. Returns 0 for a result, 1 for
// an empty one, 2 for a usage error (with the reason on err).
// --reflow treats the text as Ctrl+C does (the lines of a paragraph joined, one unit a
// line); --units writes the units the doors that take items would get, one a line, and
// sends nothing (0 when there is one, 1 when none).
// --check [--engine …] instead tries every door once with an English and a Chinese sample
// and writes one line per door and sample to out; 0 when each engine checked has a door
// that accepted both, 1 otherwise.
int RunCli(const std::vector<Text>& args, std::istream& in, std::ostream& out, std::ostream& err,
           ScriptEngine& scripts, HttpClient& http, Crypto& crypto,
           const std::function<std::vector<EngineChoice>()>& saved = {});

}  // namespace talvo
