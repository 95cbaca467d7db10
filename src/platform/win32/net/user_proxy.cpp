#include "platform/win32/net/user_proxy.h"

#include <windows.h>
#include <winhttp.h>

#include <atomic>

namespace talvo {

namespace {

// WinHTTP hands its strings over to be freed with GlobalFree.
struct GlobalString {
  wchar_t* text = nullptr;
  ~GlobalString() {
    if (text) GlobalFree(text);
  }
  std::wstring value() const { return text ? std::wstring(text) : std::wstring(); }
};

std::atomic<bool> detectionFailed{false};

// What a configuration script or detection says for the URL; false when it says nothing.
bool Automatic(const std::wstring& url, const wchar_t* script, bool detect, ProxyChoice& out) {
  HINTERNET session = WinHttpOpen(L"Mozilla/5.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session) return false;
  // A script on an unreachable server, or no WPAD answer, must not hold a door up for long.
  WinHttpSetTimeouts(session, 3000, 3000, 3000, 3000);
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (script) {
    options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = script;
  }
  if (detect) {
    options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info{};
  const bool found = WinHttpGetProxyForUrl(session, url.c_str(), &options, &info) != FALSE;
  WinHttpCloseHandle(session);
  GlobalString proxy{info.lpszProxy}, bypass{info.lpszProxyBypass};
  if (!found) return false;
  if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && !proxy.value().empty())
    out = {ProxyChoice::Kind::Named, proxy.value(), bypass.value()};
  else
    out = {ProxyChoice::Kind::Direct, {}, {}};
  return true;
}

}  // namespace

ProxyChoice UserProxyFor(const std::wstring& url) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) return {};
  GlobalString script{config.lpszAutoConfigUrl}, proxy{config.lpszProxy},
      bypass{config.lpszProxyBypass};
  ProxyChoice choice;
  const bool detect = config.fAutoDetect && !detectionFailed.load();
  if (script.text || detect) {
    if (Automatic(url, script.text, detect, choice)) return choice;
    if (detect && !script.text) detectionFailed = true;
  }
  if (proxy.text && *proxy.text) return {ProxyChoice::Kind::Named, proxy.value(), bypass.value()};
  if (script.text || config.fAutoDetect) return {ProxyChoice::Kind::Direct, {}, {}};
  return {};
}

}  // namespace talvo
