#include "translate/engines.h"

#include <array>
#include <chrono>

#include "text/utf8.h"
#include "translate/google_clients.h"
#include "translate/iciba_signed.h"
#include "translate/js_trim.h"
#include "translate/line_doors.h"
#include "translate/percent.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {

namespace {

constexpr char kChineseDirection[] = "&sl=zh-CN&tl=en&hl=en";
constexpr char kOtherDirection[] = "&sl=auto&tl=zh-CN&hl=zh-CN";
constexpr char kDtList[] = "&dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t";
// The specified request's query after the dt list, ending just before the token.
constexpr char kSpecifiedTail[] = "&ie=UTF-8&oe=UTF-8&source=bh&ssel=0&tsel=0&kc=1&tk=";

constexpr std::size_t kMaxCharacters = kMaxTextCharacters;

// No translation of kMaxCharacters needs more; a longer result would keep a window busy for
// minutes setting it into a text box.
constexpr std::size_t kMaxResultBytes = 64u << 10;

// A result cut to kMaxResultBytes, never inside a character.
Text Bounded(const Text& result) {
  if (result.size() <= kMaxResultBytes) return result;
  std::string utf8 = ToUtf8(result);
  if (utf8.size() <= kMaxResultBytes) return result;
  std::size_t end = kMaxResultBytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  utf8.resize(end);
  return FromUtf8(utf8);
}

// The characters that both the token script and the service will see: on a system whose
// text may hold invalid sequences, those are replaced once here, so the token and the
// encoded body always describe the same text.
Text AsTheServiceSeesIt(const Text& text) {
  return FromUtf8(FirstCharacters(ToUtf8(text), kMaxCharacters));
}

// The body is form-encoded, so "&", "+", "=" and "%" in the text reach the service as
// text and do not split or change the form.
Text FormBody(const char* prefix, const Text& text) {
  return prefix + FormEncode(ToUtf8(text));
}

// What the doors that take items take in one request: Google's web page asks at most
// kMaxCharacters at once; iciba's batch requests are kept well under the 4000 characters
// its page sends.
constexpr PieceLimits kItemDoorLimits{kMaxItemsPerRequest, kMaxCharacters};
constexpr PieceLimits kIcibaBatchLimits{kMaxItemsPerRequest, 3000};

// ---- Google ----

// The text's lines, split once for the doors that take them.
const Lines& LinesOf(const Text& text, std::optional<Lines>& lines) {
  if (!lines) lines = SplitLines(ToUtf8(text));
  return *lines;
}

struct GoogleCall {
  const ServiceHosts& hosts;
  ScriptEngine& scripts;
  Text text;
  bool chinese;
  mutable std::optional<Text> token;  // made by the first door that needs it
  mutable std::optional<Lines> lines;
  mutable std::optional<RpcLines> rpc;  // what batchexecute has of the lines so far

  const char* Direction() const { return chinese ? kChineseDirection : kOtherDirection; }
  const Text& Token() const {
    if (!token) token = RunScript(scripts, TokenScript, "tk", text);
    return *token;
  }
  const Lines& TextLines() const { return LinesOf(text, lines); }
  // A piece of the text, translated in the same direction.
  GoogleCall WithText(Text piece) const {
    return {hosts, scripts, std::move(piece), chinese, {}, {}, {}};
  }
  RpcLines& Rpc() const {
    if (!rpc) rpc.emplace(TextLines());
    return *rpc;
  }
};

Text ReadGoogle(const GoogleCall& call, const Text& answer) {
  return RunScript(call.scripts, GoogleParserScript, "Parser", answer);
}

// The original door first, byte for byte; then the later ones in the order of the newest
// evidence (README, the door table): `at` and `dict-chrome-ex` answered in September 2026 where
// `t` and `webapp` were refused.
const std::array<Door<GoogleCall>, 7> kGoogleDoors = {{
    {"t", true,
     [](const GoogleCall& c) -> std::optional<HttpExchange> {
       return FormPost(c.hosts.api.Origin() + "/translate_a/single?client=t" + c.Direction() +
                           kDtList + kSpecifiedTail + c.Token(),
                       FormBody("q=", c.text));
     },
     ReadGoogle},
    {"at", false,
     [](const GoogleCall& c) -> std::optional<HttpExchange> {
       return AtRequest(c.hosts.web, ToUtf8(c.text), GooglePairFor(c.chinese));
     },
     [](const GoogleCall& c, const Text& answer) {
       // The object (dj=1) read as data; the nested array by the other doors' reader.
       if (const auto text = ReadAtObject(ToUtf8(answer))) return FromUtf8(*text);
       return ReadGoogle(c, answer);
     }},
    {"dict-chrome-ex", false,
     [](const GoogleCall& c) -> std::optional<HttpExchange> {
       return GetWithText(c.hosts.api.Origin() + "/translate_a/single?client=dict-chrome-ex" +
                              c.Direction() + kDtList + "&ie=UTF-8&oe=UTF-8",
                          ToUtf8(c.text));
     },
     ReadGoogle},
    {"batchexecute", false,
     [](const GoogleCall& c) {
       c.rpc.reset();  // a fresh start on this door
       return c.Rpc().Request(c.hosts.web, GooglePairFor(c.chinese));
     },
     [](const GoogleCall& c, const Text& answer) { return FromUtf8(c.Rpc().Read(ToUtf8(answer))); },
     [](const GoogleCall& c) { return c.Rpc().AskAgain(c.hosts.web, GooglePairFor(c.chinese)); },
     kItemDoorLimits},
    {"clients5", false,
     [](const GoogleCall& c) {
       return Clients5Request(c.hosts.other, c.TextLines(), GooglePairFor(c.chinese));
     },
     [](const GoogleCall& c, const Text& answer) {
       return FromUtf8(ReadClients5(c.TextLines(), ToUtf8(answer)));
     },
     nullptr, kItemDoorLimits},
    {"translateHtml", false,
     [](const GoogleCall& c) {
       return PageTranslateRequest(c.hosts.extra, c.TextLines(), GooglePairFor(c.chinese));
     },
     [](const GoogleCall& c, const Text& answer) {
       return FromUtf8(ReadPageTranslate(c.TextLines(), ToUtf8(answer)));
     },
     nullptr, kItemDoorLimits},
    {"webapp", false,
     [](const GoogleCall& c) -> std::optional<HttpExchange> {
       return GetWithText(
           c.hosts.web.Origin() + "/translate_a/single?client=webapp" + c.Direction() + kDtList +
               "&ie=UTF-8&oe=UTF-8&multires=1&otf=0&pc=1&trs=1&ssel=0&tsel=0&kc=1&tk=" + c.Token(),
           ToUtf8(c.text));
     },
     ReadGoogle},
}};

// ---- iciba ----

struct IcibaCall {
  const ServiceHosts& hosts;
  ScriptEngine& scripts;
  Crypto& crypto;
  const EngineOptions& options;
  Text text;
  mutable std::optional<Lines> lines;

  const Lines& TextLines() const { return LinesOf(text, lines); }
  IcibaCall WithText(Text piece) const {
    return {hosts, scripts, crypto, options, std::move(piece), {}};
  }
  long long NowMs() const {
    if (options.nowMs) return options.nowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

const std::array<Door<IcibaCall>, 3> kIcibaDoors = {{
    {"ajax", true,
     [](const IcibaCall& c) -> std::optional<HttpExchange> {
       return FormPost(c.hosts.api.Origin() + "/ajax.php?a=fy", FormBody("w=", c.text));
     },
     [](const IcibaCall& c, const Text& answer) {
       return RunScript(c.scripts, IcibaParserScript, "Parser", answer);
     }},
    {"batch", false,
     [](const IcibaCall& c) {
       return IcibaBatchRequest(c.hosts.extra, c.TextLines(), c.crypto, c.NowMs());
     },
     [](const IcibaCall& c, const Text& answer) {
       return FromUtf8(ReadIcibaBatch(c.TextLines(), ToUtf8(answer)));
     },
     nullptr, kIcibaBatchLimits},
    {"signed",
     false,
     [](const IcibaCall& c) -> std::optional<HttpExchange> {
       const std::string trimmed = JsTrim(ToUtf8(c.text));
       if (Utf16Length(trimmed) > kIcibaSignedMaxLength) return std::nullopt;
       const auto sign = IcibaSign(c.crypto, trimmed);
       if (!sign) return std::nullopt;
       HttpExchange request =
           FormPost(c.hosts.web.Origin() +
                        "/index.php?c=trans&m=fy&client=6&auth_user=key_web_new_fanyi&sign=" +
                        UrlEncode(*sign),
                    "from=auto&to=auto&q=" + FormEncode(trimmed));
       request.headers = {{"Origin", "https://www.iciba.com"},
                          {"Referer", "https://www.iciba.com/fy"}};
       return request;
     },
     [](const IcibaCall& c, const Text& answer) {
       return ReadIcibaSigned(c.scripts, c.crypto, answer);
     },
     nullptr,
     {0, kIcibaSignedMaxLength}},
}};

}  // namespace

GoogleEngine::GoogleEngine(ServiceHosts hosts, ScriptEngine& scripts, HttpClient& http,
                           EngineOptions options)
    : hosts_(std::move(hosts)), scripts_(scripts), http_(http), options_(std::move(options)) {}

bool GoogleEngine::ContainsChinese(const Text& text) const {
  return RunScript(scripts_, ChineseTestScript, "iszh", text) == "1";
}

Translation GoogleEngine::Translate(const Text& input, const StillWanted& wanted) const {
  const Text text = AsTheServiceSeesIt(input);
  const GoogleCall call{hosts_, scripts_, text, ContainsChinese(text), {}, {}, {}};
  Translation result =
      ThroughDoors<GoogleCall>(kGoogleDoors, call, http_, memory_, options_, wanted);
  result.text = Bounded(result.text);
  return result;
}

std::vector<DoorCheck> GoogleEngine::CheckDoors(const Text& input, int timeoutMs) const {
  const Text text = AsTheServiceSeesIt(input);
  const GoogleCall call{hosts_, scripts_, text, ContainsChinese(text), {}, {}, {}};
  return CheckEachDoor<GoogleCall>(kGoogleDoors, call, http_, timeoutMs);
}

IcibaEngine::IcibaEngine(ServiceHosts hosts, ScriptEngine& scripts, HttpClient& http,
                         Crypto& crypto, EngineOptions options)
    : hosts_(std::move(hosts)),
      scripts_(scripts),
      http_(http),
      crypto_(crypto),
      options_(std::move(options)) {}

Translation IcibaEngine::Translate(const Text& input, const StillWanted& wanted) const {
  const IcibaCall call{hosts_, scripts_, crypto_, options_, AsTheServiceSeesIt(input), {}};
  Translation result = ThroughDoors<IcibaCall>(kIcibaDoors, call, http_, memory_, options_, wanted);
  result.text = Bounded(result.text);
  return result;
}

std::vector<DoorCheck> IcibaEngine::CheckDoors(const Text& input, int timeoutMs) const {
  const IcibaCall call{hosts_, scripts_, crypto_, options_, AsTheServiceSeesIt(input), {}};
  return CheckEachDoor<IcibaCall>(kIcibaDoors, call, http_, timeoutMs);
}

}  // namespace talvo
