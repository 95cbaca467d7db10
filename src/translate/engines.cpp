#include "translate/engines.h"

#include "translate/percent.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {

namespace {

constexpr char kChineseDirection[] = "&sl=zh-CN&tl=en&hl=en";
constexpr char kOtherDirection[] = "&sl=auto&tl=zh-CN&hl=zh-CN";
constexpr char kQueryTail[] =
    "&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t&ie=UTF-8&oe=UTF-8&source=bh"
    "&ssel=0&tsel=0&kc=1&tk=";

// The characters that both the token script and the service will see: on a system whose
// text may hold invalid sequences, those are replaced once here, so the token and the
// encoded body always describe the same text.
Text AsTheServiceSeesIt(const Text& text) {
  return FromUtf8(ToUtf8(text));
}

// The body is form-encoded, so "&", "+", "=" and "%" in the text reach the service as
// text and do not split or change the form.
Text FormBody(const char* prefix, const Text& text) {
  return prefix + FormEncode(ToUtf8(text));
}

}  // namespace

GoogleEngine::GoogleEngine(Endpoint endpoint, ScriptEngine& scripts, HttpClient& http)
    : endpoint_(std::move(endpoint)), scripts_(scripts), http_(http) {}

bool GoogleEngine::ContainsChinese(const Text& text) const {
  return RunScript(scripts_, ChineseTestScript, "iszh", text) == "1";
}

Text GoogleEngine::RequestUrl(const Text& text) const {
  const char* direction = ContainsChinese(text) ? kChineseDirection : kOtherDirection;
  const Text token = RunScript(scripts_, TokenScript, "tk", text);
  return endpoint_.Origin() + "/translate_a/single?client=t" + direction + kQueryTail + token;
}

Text GoogleEngine::GoogleTranslate(const Text& input) const {
  const Text text = AsTheServiceSeesIt(input);
  const Text answer = HttpRequest(http_, RequestUrl(text), FormBody("q=", text));
  return RunScript(scripts_, GoogleParserScript, "Parser", answer);
}

IcibaEngine::IcibaEngine(Endpoint endpoint, ScriptEngine& scripts, HttpClient& http)
    : endpoint_(std::move(endpoint)), scripts_(scripts), http_(http) {}

Text IcibaEngine::IcibaTranslate(const Text& input) const {
  const Text answer = HttpRequest(http_, endpoint_.Origin() + "/ajax.php?a=fy",
                                  FormBody("w=", AsTheServiceSeesIt(input)));
  return RunScript(scripts_, IcibaParserScript, "Parser", answer);
}

}  // namespace talvo
