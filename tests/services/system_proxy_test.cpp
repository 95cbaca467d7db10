// The desktop's proxy on every door (Linux: libproxy reading the environment here): a
// loopback proxy answers for services that cannot be reached directly, and a bypass entry
// goes direct.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/linux/net/proxy_settings.h"
#include "support/line_doors_fake.h"
#include "support/services.h"
#include "translate/engines.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;
using testing::SeenRequest;

// A forward proxy for plain-HTTP targets: it sees absolute URIs and answers as the services
// would (the services themselves are not reachable).
struct FakeProxy {
  testing::LineDoorsFake services;
  LoopbackServer server{[this](const SeenRequest& r) {
    SeenRequest relative = r;
    const std::size_t path = r.target.find('/', r.target.find("://") + 3);
    if (r.target.rfind("http://", 0) != 0 || path == std::string::npos)
      return Answer{400, "text/plain", "not a proxy request"};
    relative.target = r.target.substr(path);
    return services.Serve(relative);
  }};
  FakeProxy() { services.signAnyTime = true; }
};

// Whether libproxy's PAC runner (WebKit's JavaScript engine) is loaded in this process.
bool PacRunnerLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("javascriptcore") != std::string::npos) return true;
  return false;
}

TEST(SystemProxy, EveryDoorGoesThroughTheDesktopsProxy) {
  FakeProxy proxy;
  const int closed = testing::ClosedPort();
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.server.port())).c_str(), 1);
  setenv("no_proxy", "localhost", 1);
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  const ServiceHosts unreachable = AllAt({"http", "127.0.0.1", closed});
  GoogleEngine google(unreachable, *scripts, *http);
  IcibaEngine iciba(unreachable, *scripts, *http, testing::SharedCrypto());
  EXPECT_EQ(google.GoogleTranslate("hello"), FromUtf8("译:hello"));
  EXPECT_EQ(iciba.IcibaTranslate("hello"), FromUtf8("译:hello"));
  const auto seen = proxy.server.requests();
  // Every door, refused or not, went through the proxy: Google's t, at, dict-chrome-ex and
  // batchexecute (which answers), iciba's two.
  ASSERT_EQ(seen.size(), 4u + 2u);
  for (const SeenRequest& r : seen)
    EXPECT_EQ(r.target.rfind("http://127.0.0.1:" + std::to_string(closed) + "/", 0), 0u)
        << r.target;

  // A host on the bypass list goes direct.
  LoopbackServer direct([](const SeenRequest&) {
    return Answer{200, "application/json", R"([[["直连"]]])"};
  });
  proxy.server.ForgetRequests();
  EXPECT_EQ(GoogleEngine(AllAt({"http", "localhost", direct.port()}), *scripts, *http)
                .GoogleTranslate("hello"),
            FromUtf8("直连"));
  EXPECT_TRUE(proxy.server.requests().empty());
  EXPECT_EQ(direct.requests().size(), 1u);
  // A proxy set by hand needs no PAC runner: none was loaded.
  EXPECT_FALSE(PacRunnerLoaded());
  unsetenv("http_proxy");
  unsetenv("no_proxy");
}

// A proxy set only as a PAC file, which libcurl alone cannot read: libproxy runs the script.
TEST(SystemProxy, APacFileDecides) {
  FakeProxy proxy;
  LoopbackServer pac([&](const SeenRequest&) {
    return Answer{200, "application/x-ns-proxy-autoconfig",
                  "function FindProxyForURL(url, host) {\n"
                  "  if (host == 'localhost') return 'DIRECT';\n"
                  "  return 'PROXY 127.0.0.1:" +
                      std::to_string(proxy.server.port()) + "';\n}\n"};
  });
  setenv("http_proxy", ("pac+" + pac.url("/proxy.pac")).c_str(), 1);
  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  const int closed = testing::ClosedPort();
  EXPECT_EQ(
      GoogleEngine(AllAt({"http", "127.0.0.1", closed}), *scripts, *http).GoogleTranslate("hello"),
      FromUtf8("译:hello"));
  EXPECT_FALSE(pac.requests().empty());
  EXPECT_EQ(proxy.server.requests().size(), 4u);
  LoopbackServer direct([](const SeenRequest&) {
    return Answer{200, "application/json", R"([[["直连"]]])"};
  });
  EXPECT_EQ(GoogleEngine(AllAt({"http", "localhost", direct.port()}), *scripts, *http)
                .GoogleTranslate("hello"),
            FromUtf8("直连"));
  EXPECT_EQ(direct.requests().size(), 1u);
  EXPECT_TRUE(PacRunnerLoaded());  // loaded now that a PAC is set
  unsetenv("http_proxy");
}

// Which settings name a PAC file or WPAD: only those load the PAC runner.
TEST(SystemProxy, WhichSettingsNameAPac) {
  for (const auto& [value, pac] : std::initializer_list<std::pair<const char*, bool>>{
           {"pac+http://wpad.example/proxy.pac", true},
           {"wpad://", true},
           {"http://127.0.0.1:3128", false},
           {"socks5://proxy:1080", false},
           {"", false},
           {nullptr, false}})
    EXPECT_EQ(EnvironmentValueNamesPac(value), pac) << (value ? value : "(unset)");
  for (const auto& [mode, pac] : std::initializer_list<std::pair<const char*, bool>>{
           {"'auto'\n", true}, {"'manual'\n", false}, {"'none'\n", false}, {"", false}})
    EXPECT_EQ(GnomeModeNamesPac(mode), pac) << mode;
  for (const auto& [rc, pac] : std::initializer_list<std::pair<const char*, bool>>{
           {"[Proxy Settings]\nProxyType=2\nProxy Config Script=http://x/p.pac\n", true},
           {"[Proxy Settings]\r\nProxyType=3\r\n", true},
           {"[Proxy Settings]\nProxyType=1\nhttpProxy=http://p 8080\n", false},
           {"[Other]\nProxyType=2\n[Proxy Settings]\nProxyType=0\n", false},
           {"", false}})
    EXPECT_EQ(KdeSettingsNamePac(rc), pac) << rc;
}

}  // namespace
}  // namespace talvo
