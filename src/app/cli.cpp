#include "app/cli.h"

#include <iostream>
#include <iterator>
#include <optional>

#include "translate/engines.h"

namespace talvo {

namespace {

constexpr char kUsage[] =
    "usage: talvo-cli [--engine google|iciba] [--endpoint URL] [--trace] [TEXT]\n";

struct Options {
  bool iciba = false;
  bool trace = false;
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
      if (name != "google" && name != "iciba") return "unknown engine: " + name;
      options.iciba = name == "iciba";
    } else if (arg == "--endpoint" && hasValue) {
      options.endpoint = ParseEndpoint(args[++i]);
      if (!options.endpoint) return "not an endpoint (scheme://host[:port]): " + args[i];
    } else if (arg == "--trace") {
      options.trace = true;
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
  return std::string();
}

Text ReadAll(std::istream& in) {
  Text text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// "door method status-or-error bytes ms accepted|refused"
void TraceLine(std::ostream& err, const DoorAttempt& a) {
  err << "talvo-cli: door " << a.door << " " << a.method << " ";
  if (a.outcome == HttpAnswer::Outcome::Answered)
    err << a.status;
  else
    err << "failed (" << a.failure << ")";
  err << " " << a.answerBytes << " bytes " << a.milliseconds << " ms "
      << (a.accepted ? "accepted" : "refused") << "\n";
  err.flush();
}

}  // namespace

int RunCli(const std::vector<Text>& args, std::istream& in, std::ostream& out, std::ostream& err,
           ScriptEngine& scripts, HttpClient& http, Crypto& crypto) {
  Options options;
  if (const std::string reason = Parse(args, options); !reason.empty()) {
    err << "talvo-cli: " << reason << "\n" << kUsage;
    return 2;
  }
  const Text text = options.text ? *options.text : ReadAll(in);
  EngineOptions engineOptions;
  if (options.trace) engineOptions.trace = [&err](const DoorAttempt& a) { TraceLine(err, a); };
  Text result;
  if (options.iciba) {
    const ServiceHosts hosts = options.endpoint ? AllAt(*options.endpoint) : IcibaHosts();
    result = IcibaEngine(hosts, scripts, http, crypto, engineOptions).IcibaTranslate(text);
  } else {
    const ServiceHosts hosts = options.endpoint ? AllAt(*options.endpoint) : GoogleHosts();
    result = GoogleEngine(hosts, scripts, http, engineOptions).GoogleTranslate(text);
  }
  out << result;
  out.flush();
  return result.empty() ? 1 : 0;
}

}  // namespace talvo
