#include "app/cli.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>

#include "text/reflow.h"
#include "text/utf8.h"
#include "translate/engine_table.h"
#include "translate/engines.h"
#include "translate/lines.h"

namespace talvo {

namespace {

constexpr char kUsage[] =
    "usage: talvo-cli [--engine google|iciba|deepl|chat|baidu|youdao] [--endpoint URL] [--trace]\n"
    "                 [--reflow] [TEXT]\n"
    "       talvo-cli --units [--reflow] [TEXT]\n"
    "       talvo-cli --check [--engine google|iciba] [--endpoint URL]\n";

// A check waits this long for each door.
constexpr int kCheckTimeoutMs = 10000;
// How much of a translation a check shows.
constexpr std::size_t kCheckShownCharacters = 24;

struct Options {
  std::string engine = EngineTable().front().id;
  bool engineChosen = false;
  bool trace = false;
  bool check = false;
  bool reflow = false;
  bool units = false;
  std::optional<Endpoint> endpoint;
  std::optional<Text> text;
};

// The reason for a refusal, or the empty text when the arguments are good.
std::string Parse(const std::vector<Text>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Text& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--engine" && hasValue) {
      const Text& name = args[++i];
      if (!FindEngineRow(name)) return "unknown engine: " + name;
      options.engine = name;
      options.engineChosen = true;
    } else if (arg == "--endpoint" && hasValue) {
      options.endpoint = ParseEndpoint(args[++i]);
      if (!options.endpoint) return "not an endpoint (scheme://host[:port]): " + args[i];
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--reflow") {
      options.reflow = true;
    } else if (arg == "--units") {
      options.units = true;
    } else if (arg == "--") {
      if (i + 2 != args.size()) return "one text only";
      options.text = args[i + 1];
      break;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      return "unknown option or missing value: " + arg;
    } else if (options.text) {
      return "one text only";
    } else {
      options.text = arg;
    }
  }
  if (options.check && options.text) return "--check takes no text";
  if (options.check && options.engine != "google" && options.engine != "iciba")
    return "--check knows only google and iciba";
  return std::string();
}

Text ReadAll(std::istream& in) {
  Text text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// "door method status-or-error bytes ms accepted|refused", or "door name skipped: why"
void TraceLine(std::ostream& err, const DoorAttempt& a) {
  if (a.skipped) {
    err << "talvo-cli: door " << a.door << " skipped: " << a.failure << "\n";
    err.flush();
    return;
  }
  err << "talvo-cli: door " << a.door << " " << a.method << " ";
  if (a.outcome == HttpAnswer::Outcome::Answered)
    err << a.status;
  else
    err << "failed (" << a.failure << ")";
  err << " " << a.answerBytes << " bytes " << a.milliseconds << " ms "
      << (a.accepted ? "accepted" : "refused");
  if (a.requests > 1) err << " (request " << a.request << " of " << a.requests << ")";
  err << "\n";
  err.flush();
}

// One line per door and sample: "engine door sample status ms verdict translation".
// True when some door accepted every sample.
bool PrintChecks(std::ostream& out, const char* engine,
                 const std::vector<std::pair<const char*, std::vector<DoorCheck>>>& samples) {
  std::vector<bool> acceptsAll(samples.front().second.size(), true);
  for (std::size_t i = 0; i < acceptsAll.size(); ++i) {
    for (const auto& [sample, checks] : samples) {
      const DoorCheck& c = checks.at(i);
      const bool accepted = !c.translation.empty();
      acceptsAll[i] = acceptsAll[i] && accepted;
      out << engine << " " << c.door << " " << sample << " ";
      if (!c.taken)
        out << "not tried (the door does not take this text)";
      else if (c.outcome == HttpAnswer::Outcome::Answered)
        out << c.status;
      else
        out << "failed (" << c.failure << ")";
      out << " " << c.milliseconds << " ms " << (accepted ? "accepted " : "refused");
      if (accepted) out << FromUtf8(FirstCharacters(ToUtf8(c.translation), kCheckShownCharacters));
      out << "\n";
      out.flush();
    }
  }
  for (const bool all : acceptsAll)
    if (all) return true;
  return false;
}

// Every door of the chosen engines (both unless one is named) with an English and a Chinese
// sample. 0 when each engine checked has a door that accepted both.
int RunCheck(const Options& options, std::ostream& out, ScriptEngine& scripts, HttpClient& http,
             Crypto& crypto) {
  const Text english = "Good morning, world.";
  const Text chinese = FromUtf8("早上好，世界。");
  bool allWell = true;
  if (!options.engineChosen || options.engine == "google") {
    const GoogleEngine google(options.endpoint ? AllAt(*options.endpoint) : GoogleHosts(), scripts,
                              http);
    allWell &= PrintChecks(out, "google",
                           {{"en", google.CheckDoors(english, kCheckTimeoutMs)},
                            {"zh", google.CheckDoors(chinese, kCheckTimeoutMs)}});
  }
  if (!options.engineChosen || options.engine == "iciba") {
    const IcibaEngine iciba(options.endpoint ? AllAt(*options.endpoint) : IcibaHosts(), scripts,
                            http, crypto);
    allWell &= PrintChecks(out, "iciba",
                           {{"en", iciba.CheckDoors(english, kCheckTimeoutMs)},
                            {"zh", iciba.CheckDoors(chinese, kCheckTimeoutMs)}});
  }
  return allWell ? 0 : 1;
}

const char* RefusalWords(Refusal refusal) {
  switch (refusal) {
    case Refusal::NoKey:
      return "no key (or model) for this engine: save one in the engines window or set its "
             "environment variables";
    case Refusal::KeyNotSafe:
      return "not sent: a key goes only over HTTPS, or over plain HTTP to this machine or a "
             "private address";
    case Refusal::KeyRefused:
      return "the key was refused";
    case Refusal::QuotaUsed:
      return "the quota is used up";
    case Refusal::TooManyRequests:
      return "too many requests";
    case Refusal::TooLong:
      return "the text is too long for the service";
    case Refusal::ModelUnknown:
      return "the model is unknown to the server";
    case Refusal::Other:
    case Refusal::None:
      break;
  }
  return "the service refused the request";
}

// An environment variable's value, or "".
Text Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? Text(value) : Text();
}

// The fields of an engine from the environment, for scripts; empty where none is set.
EngineChoice FromEnvironment(const EngineRow& row) {
  EngineChoice choice;
  choice.id = row.id;
  choice.shown = true;
  const auto take = [](const char* name, auto& field) {
    if (name) field = Environment(name);
  };
  take(row.variables.key, choice.settings.key);
  take(row.variables.secret, choice.settings.secret);
  take(row.variables.baseUrl, choice.settings.baseUrl);
  take(row.variables.model, choice.settings.model);
  take(row.variables.provider, choice.settings.provider);
  return choice;
}

// The reason the popup gives, for a terminal.
std::string WhyNoTranslation(const Translation& result) {
  if (result.refusal != Refusal::None)
    return std::string(RefusalWords(result.refusal)) +
           (result.message.empty() ? "" : " (the service said: " + ToUtf8(result.message) + ")");
  switch (result.failure) {
    case CallFailure::Refused:
      return "the service answered, but no door gave a translation (try later; "
             "talvo-cli --check shows each door)";
    case CallFailure::ProxyRefused:
      return "the proxy refused the requests (check the desktop's proxy settings and account)";
    default:
      break;
  }
  const char* route = result.route == HttpAnswer::Route::Proxy    ? ", through the desktop's proxy"
                      : result.route == HttpAnswer::Route::Direct ? ", connecting directly"
                                                                  : "";
  return std::string("no door of the service answered") + route +
         ": the network, a firewall or a missing proxy";
}

}  // namespace

int RunCli(const std::vector<Text>& args, std::istream& in, std::ostream& out, std::ostream& err,
           ScriptEngine& scripts, HttpClient& http, Crypto& crypto,
           const std::function<std::vector<EngineChoice>()>& saved) {
  Options options;
  if (const std::string reason = Parse(args, options); !reason.empty()) {
    err << "talvo-cli: " << reason << "\n" << kUsage;
    return 2;
  }
  if (options.check) return RunCheck(options, out, scripts, http, crypto);
  Text text = options.text ? *options.text : ReadAll(in);
  if (options.reflow) text = FromUtf8(Reflow(ToUtf8(text)));
  if (options.units) {
    // What the doors that take items would send, one unit a line, nothing sent.
    const Lines lines = SplitLines(ToUtf8(text));
    for (const std::size_t i : lines.sent) out << FromUtf8(lines.all[i]) << "\n";
    out.flush();
    return lines.sent.empty() ? 1 : 0;
  }
  EngineOptions engineOptions;
  if (options.trace) engineOptions.trace = [&err](const DoorAttempt& a) { TraceLine(err, a); };
  Endpoints endpoints;
  if (options.endpoint) {
    endpoints.google = endpoints.iciba = AllAt(*options.endpoint);
    endpoints.keyed = options.endpoint;
  }
  const EngineRow& row = *FindEngineRow(options.engine);
  EngineChoice choice{row.id, true, {}, {}};
  // Saved fields first; those set in the environment win, so a script can use its own.
  if (row.fields != 0 && saved)
    for (const EngineChoice& one : saved())
      if (one.id == options.engine) choice.settings = one.settings;
  const KeyedSettings set = FromEnvironment(row).settings;
  KeyedSettings& s = choice.settings;
  for (auto [field, value] : {std::pair{&s.key, set.key},
                              {&s.secret, set.secret},
                              {&s.baseUrl, set.baseUrl},
                              {&s.model, set.model}})
    if (!value.empty()) *field = value;
  if (!set.provider.empty()) s.provider = set.provider;
  // The chat model's own base URL is its field: --endpoint puts it at the endpoint's /v1.
  if (options.endpoint && (row.fields & kFieldBaseUrl))
    s.baseUrl = options.endpoint->Origin() + "/v1";
  const EngineParts parts{scripts, http, crypto, endpoints, engineOptions};
  const std::unique_ptr<Engine> engine = row.make(parts, choice);
  const Translation result = engine->Translate(text, {}, {});
  out << result.text;
  out.flush();
  if (result.text.empty() && result.failure != CallFailure::None)
    err << "talvo-cli: " << WhyNoTranslation(result) << "\n";
  return result.text.empty() ? 1 : 0;
}

}  // namespace talvo
