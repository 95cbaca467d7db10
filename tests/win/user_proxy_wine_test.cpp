// The user's proxy settings on every door (Windows): set in the user's Internet settings as
// the control panel writes them, with no proxy in the environment; a loopback proxy answers
// for services that cannot be reached directly, and a bypass entry goes direct.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "support/line_doors_fake.h"
#include "support/services.h"
#include "translate/engines.h"

namespace talvo {
namespace {

using testing::Answer;
using testing::LoopbackServer;
using testing::SeenRequest;

constexpr char kSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr char kConnections[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// One registry value, put back (or removed) when the test ends.
class SavedValue {
 public:
  SavedValue(const char* key, const char* name) : key_(key), name_(name) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExA(k, name, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      std::vector<BYTE> data(size);
      RegQueryValueExA(k, name, nullptr, &type_, data.data(), &size);
      old_ = data;
    }
    RegCloseKey(k);
  }
  ~SavedValue() {
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
      return;
    if (old_)
      RegSetValueExA(k, name_, 0, type_, old_->data(), static_cast<DWORD>(old_->size()));
    else
      RegDeleteValueA(k, name_);
    RegCloseKey(k);
  }
  void Set(DWORD type, const std::vector<BYTE>& data) {
    HKEY k;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, key_, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(k, name_, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(k);
  }

 private:
  const char* key_;
  const char* name_;
  DWORD type_ = 0;
  std::optional<std::vector<BYTE>> old_;
};

std::vector<BYTE> Bytes(const std::string& s) {
  return std::vector<BYTE>(s.begin(), s.end());
}

void PutDword(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The connection settings blob the control panel writes: a manual proxy and a bypass list.
std::vector<BYTE> ConnectionSettings(const std::string& proxy, const std::string& bypass) {
  std::vector<BYTE> blob;
  PutDword(blob, 0x46);   // the format's version
  PutDword(blob, 1);      // a change counter
  PutDword(blob, 1 | 2);  // direct, and a proxy
  for (const std::string* s : {&proxy, &bypass}) {
    PutDword(blob, static_cast<DWORD>(s->size()));
    blob.insert(blob.end(), s->begin(), s->end());
  }
  for (int i = 0; i < 8; ++i) PutDword(blob, 0);  // no script; the rest unused
  return blob;
}

// The absolute URI a request to a proxy names. Wine's WinHTTP sends a plain-HTTP request to
// a named proxy in origin form with the Host header (Windows sends the absolute URI); both
// name the same place.
std::string AbsoluteTarget(const SeenRequest& r) {
  return r.target.rfind("/", 0) == 0 ? "http://" + r.header("Host") + r.target : r.target;
}

struct FakeProxy {
  testing::LineDoorsFake services;
  LoopbackServer server{[this](const SeenRequest& seen) {
    SeenRequest r = seen;
    r.target = AbsoluteTarget(seen);
    SeenRequest relative = r;
    const std::size_t path = r.target.find('/', r.target.find("://") + 3);
    if (r.target.rfind("http://", 0) != 0 || path == std::string::npos)
      return Answer{400, "text/plain", "not a proxy request"};
    relative.target = r.target.substr(path);
    if (relative.target.rfind("/translate_a/single?client=t&", 0) == 0)
      return Answer{200, "application/json", R"([[["代理"]]])"};
    return services.Serve(relative);
  }};
};

TEST(UserProxy, EveryDoorGoesThroughTheUsersProxy) {
  FakeProxy proxy;
  const std::string address = "127.0.0.1:" + std::to_string(proxy.server.port());
  SavedValue blob(kConnections, "DefaultConnectionSettings"), enable(kSettings, "ProxyEnable"),
      server(kSettings, "ProxyServer"), overrides(kSettings, "ProxyOverride");
  blob.Set(REG_BINARY, ConnectionSettings(address, "localhost"));
  enable.Set(REG_DWORD, {1, 0, 0, 0});
  server.Set(REG_SZ, Bytes(address + std::string(1, '\0')));
  overrides.Set(REG_SZ, Bytes(std::string("localhost") + '\0'));
  ASSERT_EQ(std::getenv("http_proxy"), nullptr);

  auto http = testing::RealHttpClient();
  auto scripts = testing::RealScriptEngine();
  const int closed = testing::ClosedPort();
  const ServiceHosts unreachable = AllAt({"http", "127.0.0.1", closed});
  // The first door (XMLHTTP, WinINet's settings) through the proxy.
  EXPECT_EQ(GoogleEngine(unreachable, *scripts, *http).GoogleTranslate("hello"), FromUtf8("代理"));
  // The later doors (WinHTTP): iciba's first refuses, its batch door answers.
  EXPECT_EQ(IcibaEngine(unreachable, *scripts, *http, testing::SharedCrypto()).IcibaTranslate("x"),
            "");  // the fake knows no signature for this moment
  const auto seen = proxy.server.requests();
  ASSERT_GE(seen.size(), 3u);
  for (const SeenRequest& r : seen)
    EXPECT_EQ(AbsoluteTarget(r).rfind("http://127.0.0.1:" + std::to_string(closed) + "/", 0), 0u)
        << r.target;
  EXPECT_NE(seen[2].target.find("/dictionary/fy/batch?"), std::string::npos);

  // A host on the bypass list goes direct.
  LoopbackServer direct([](const SeenRequest&) {
    return Answer{200, "application/json", R"([[["直连"]]])"};
  });
  proxy.server.ForgetRequests();
  HttpExchange get;
  get.method = "GET";
  get.url = "http://localhost:" + std::to_string(direct.port()) + "/translate_a/single?x";
  EXPECT_EQ(http->Exchange(get).status, 200);
  EXPECT_TRUE(proxy.server.requests().empty());
  EXPECT_EQ(direct.requests().size(), 1u);
}

}  // namespace
}  // namespace talvo
