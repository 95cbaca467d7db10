// talvo-cli's argument handling and output over fake services, and the encodings and
// endpoint parsing it relies on.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/fake_services.h"
#include "translate/doors.h"
#include "translate/endpoint.h"
#include "translate/percent.h"
#include "ui/app_core.h"

namespace talvo {
namespace {

// Answers every script call with the function name's canned result.
class CannedScripts final : public ScriptEngine {
 public:
  Text Run(const Text&, const Text& function, const Text& argument1, const Text&,
           const Text&) override {
    if (function == "Parser") {
      parsed.push_back(argument1);
      return parserResult;
    }
    return function == "tk" ? "1.2" : "0";
  }
  Text parserResult = "result\r\n";
  std::vector<Text> parsed;
};

// Every exchange answered 200 "answer".
class RecordingHttp final : public HttpClient {
 public:
  HttpAnswer PostForm(const Text& url, const Text& body, int) override {
    urls.push_back(url);
    bodies.push_back(body);
    return testing::FakeHttp::Ok("answer");
  }
  HttpAnswer Exchange(const HttpExchange& request) override {
    return PostForm(request.url, request.body, request.timeoutMs);
  }
  std::vector<Text> urls, bodies;
};

struct CliRun {
  int status;
  std::string out, err;
};

CliRun RunTool(std::vector<Text> args, CannedScripts& scripts, RecordingHttp& http,
               const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  testing::FakeCrypto crypto;
  const int status = RunCli(args, in, out, err, scripts, http, crypto);
  return {status, out.str(), err.str()};
}

TEST(Cli, GoogleByDefaultWritesExactlyTheResult) {
  CannedScripts scripts;
  RecordingHttp http;
  const CliRun run = RunTool({"AT&T"}, scripts, http);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "result\r\n");
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(http.urls.size(), 1u);
  EXPECT_EQ(http.urls[0].rfind("https://translate.googleapis.com/translate_a/single?client=t&", 0),
            0u);
  EXPECT_EQ(http.bodies[0], "q=AT%26T");
  EXPECT_EQ(scripts.parsed, std::vector<Text>{"answer"});
}

TEST(Cli, EngineAndEndpointReplaceOnlySchemeHostAndPort) {
  CannedScripts scripts;
  RecordingHttp http;
  EXPECT_EQ(
      RunTool({"--engine", "iciba", "--endpoint", "http://127.0.0.1:8080/", "x"}, scripts, http)
          .status,
      0);
  EXPECT_EQ(
      RunTool({"--endpoint", "http://127.0.0.1:8080", "--engine", "google", "x"}, scripts, http)
          .status,
      0);
  ASSERT_EQ(http.urls.size(), 2u);
  EXPECT_EQ(http.urls[0], "http://127.0.0.1:8080/ajax.php?a=fy");
  EXPECT_EQ(http.bodies[0], "w=x");
  EXPECT_EQ(http.urls[1].rfind("http://127.0.0.1:8080/translate_a/single?client=t&sl=auto", 0), 0u);
}

TEST(Cli, TheEndpointTakesEveryDoorAndTheTraceNamesEachTry) {
  CannedScripts scripts;
  scripts.parserResult = "";  // every door refused
  RecordingHttp http;
  const CliRun google =
      RunTool({"--trace", "--endpoint", "http://127.0.0.1:8080", "x"}, scripts, http);
  const CliRun iciba = RunTool(
      {"--engine", "iciba", "--endpoint", "http://127.0.0.1:8080", "--trace", "x"}, scripts, http);
  EXPECT_EQ(google.status, 1);
  EXPECT_EQ(google.out, "");
  ASSERT_EQ(http.urls.size(), 10u);
  for (const Text& url : http.urls) EXPECT_EQ(url.rfind("http://127.0.0.1:8080/", 0), 0u) << url;
  EXPECT_EQ(http.urls[9].rfind("http://127.0.0.1:8080/index.php?c=trans&m=fy&", 0), 0u);
  // One line per door: name, method, status, answer bytes, time, verdict.
  const std::regex line(
      "talvo-cli: door ([A-Za-z0-9-]+) (GET|POST) 200 6 bytes [0-9]+ ms refused\n");
  std::vector<std::string> doors;
  for (const std::string* err : {&google.err, &iciba.err})
    for (auto it = std::sregex_iterator(err->begin(), err->end(), line);
         it != std::sregex_iterator(); ++it)
      doors.push_back((*it)[1]);
  EXPECT_EQ(doors,
            (std::vector<std::string>{"t", "at", "dict-chrome-ex", "batchexecute", "clients5",
                                      "translateHtml", "webapp", "ajax", "batch", "signed"}));
  // Nothing else is written but why there is no translation: each service answered.
  const std::string why =
      "talvo-cli: the service answered, but no door gave a translation (try later; "
      "talvo-cli --check shows each door)\n";
  EXPECT_EQ(std::regex_replace(google.err, line, ""), why);
  EXPECT_EQ(std::regex_replace(iciba.err, line, ""), why);
}

TEST(Cli, StandardInputLessItsLastLineBreak) {
  CannedScripts scripts;
  RecordingHttp http;
  EXPECT_EQ(RunTool({"--engine", "iciba"}, scripts, http, "two words\nsecond line\r\n").status, 0);
  EXPECT_EQ(http.bodies.at(0), "w=two+words%0Asecond+line");
  EXPECT_EQ(RunTool({"--", "--engine"}, scripts, http).status, 0);
  EXPECT_EQ(http.bodies.at(1), "q=--engine");
}

TEST(Cli, EmptyResultExitsWithOne) {
  CannedScripts scripts;
  scripts.parserResult = "";
  RecordingHttp http;
  const CliRun run = RunTool({"x"}, scripts, http);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

TEST(Cli, UsageErrorsSendNothing) {
  const std::vector<std::vector<Text>> cases = {
      {"--engine", "bing", "x"},
      {"--engine"},
      {"--endpoint", "ftp://h", "x"},
      {"--verbose", "x"},
      {"one", "two"},
      {"--endpoint", "http://h/path", "x"},
      {"--", "a", "b"},
      {"--endpoint", "http://h:99999", "x"},
  };
  for (const auto& args : cases) {
    CannedScripts scripts;
    RecordingHttp http;
    const CliRun run = RunTool(args, scripts, http);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: talvo-cli"), std::string::npos);
    EXPECT_TRUE(http.urls.empty());
  }
}

TEST(Percent, FormAndUrlEncoding) {
  EXPECT_EQ(FormEncode("AT&T 1+1=2 100%#?/~*-._"), "AT%26T+1%2B1%3D2+100%25%23%3F%2F%7E*-._");
  EXPECT_EQ(UrlEncode("AT&T 1+1=2 100%#?/~*-._"), "AT%26T%201%2B1%3D2%20100%25%23%3F%2F~%2A-._");
  EXPECT_EQ(FormEncode("\xe4\xbd\xa0\r\n"), "%E4%BD%A0%0D%0A");
  EXPECT_EQ(FormEncode(""), "");
}

TEST(Endpoint, ParsesSchemeHostAndPortOnly) {
  const auto local = ParseEndpoint("http://127.0.0.1:8080");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->Origin(), "http://127.0.0.1:8080");
  EXPECT_EQ(ParseEndpoint("https://example.test/")->Origin(), "https://example.test");
  EXPECT_EQ(ParseEndpoint("http://[::1]:81")->Origin(), "http://[::1]:81");
  for (const char* bad : {"127.0.0.1:80", "ftp://h", "http://", "http://h/p", "http://h?q",
                          "http://u@h", "http://h:", "http://h:0", "http://h:x1"})
    EXPECT_FALSE(ParseEndpoint(bad)) << bad;
  EXPECT_EQ(GoogleHosts().api.Origin(), "https://translate.googleapis.com");
  EXPECT_EQ(GoogleHosts().web.Origin(), "https://translate.google.com");
  EXPECT_EQ(IcibaHosts().api.Origin(), "https://fy.iciba.com");
  EXPECT_EQ(IcibaHosts().web.Origin(), "https://ifanyi.iciba.com");
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

TEST(ProgramArguments, AnEndpointTakesEveryDoorOfBothServicesAnythingElseLeavesTheRealHosts) {
  struct Case {
    std::vector<Text> args;
    bool moved;
  } cases[] = {
      {{}, false},
      {{"--endpoint", "http://127.0.0.1:8080"}, true},
      {{"-x", "--endpoint", "http://127.0.0.1:8080", "more"}, true},
      {{"--endpoint"}, false},                                // no value
      {{"--endpoint", "http://127.0.0.1:8080/path"}, false},  // not an endpoint
      {{"http://127.0.0.1:8080"}, false},
  };
  for (const Case& c : cases) {
    const Endpoints endpoints = EndpointsFromArguments(c.args);
    const Text where = c.args.empty() ? "none" : c.args.back();
    if (c.moved) {
      for (const ServiceHosts& hosts : {endpoints.google, endpoints.iciba}) {
        EXPECT_EQ(hosts.api.Origin(), "http://127.0.0.1:8080") << where;
        EXPECT_EQ(hosts.web.Origin(), "http://127.0.0.1:8080") << where;
      }
    } else {
      EXPECT_EQ(endpoints.google.api.Origin(), GoogleHosts().api.Origin()) << where;
      EXPECT_EQ(endpoints.iciba.web.Origin(), IcibaHosts().web.Origin()) << where;
    }
  }
}

TEST(ProgramArguments, AGoogleEndpointMovesGooglesDoorsAlone) {
  const Endpoints endpoints = EndpointsFromArguments(
      {"--endpoint", "http://127.0.0.1:8080", "--google-endpoint", "http://127.0.0.1:9"});
  EXPECT_EQ(endpoints.google.api.Origin(), "http://127.0.0.1:9");
  EXPECT_EQ(endpoints.google.web.Origin(), "http://127.0.0.1:9");
  EXPECT_EQ(endpoints.iciba.api.Origin(), "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace talvo
