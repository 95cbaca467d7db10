// WinHTTP for the exchanges that must end within a time: it takes time-outs and any
// header, which Microsoft.XMLHTTP does not.
#include "platform/win32/net/winhttp_client.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/net/user_proxy.h"
#include "platform/win32/system/codepage.h"
#include "platform/win32/system/error_text.h"

namespace talvo {

namespace {

struct HandleCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

HttpAnswer Failure(const char* step) {
  HttpAnswer result;
  result.failure = std::string(step) + ": " + ErrorText(GetLastError(), L"winhttp.dll");
  return result;
}

class WinHttpClient final : public HttpClient {
 public:
  HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) override {
    return Exchange(FormPost(url, body, timeoutMs));
  }

  HttpAnswer Exchange(const HttpExchange& request) override {
    if (request.timeoutMs <= 0) return NoTimeLeft();
    const auto deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
    std::wstring url = Widen(request.url, CP_ACP);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
      return Failure("url");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    HINTERNET session = SessionFor(url, parts);
    if (!session) {
      HttpAnswer none = Failure("session");
      none.outcome = HttpAnswer::Outcome::NoComponent;
      return none;
    }
    Handle connection(WinHttpConnect(session, host.c_str(), parts.nPort, 0));
    if (!connection) return Failure("connect");
    const bool post = request.method != "GET";
    Handle exchange(
        WinHttpOpenRequest(connection.get(), post ? L"POST" : L"GET", target.c_str(), nullptr,
                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!exchange) return Failure("request");
    // Set once for this exchange from what is left (0 would mean no time-out at all); the
    // session is shared.
    const int left = std::max(1, MsLeft(deadline));
    WinHttpSetTimeouts(exchange.get(), left, left, left, left);
    // The wait for the answer's head has a time-out of its own, apart from the others.
    DWORD waitMs = static_cast<DWORD>(left);
    WinHttpSetOption(exchange.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &waitMs,
                     sizeof waitMs);
    // No door is redirected: a redirect is an answer with its status (the next door), never
    // the user's text sent on to whatever host it names.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(exchange.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

    std::wstring headers;
    if (post)
      headers += L"Content-Type: " +
                 (request.contentType.empty() ? std::wstring(L"application/x-www-form-urlencoded")
                                              : Widen(request.contentType, CP_ACP)) +
                 L"\r\n";
    for (const auto& [name, value] : request.headers) {
      const std::wstring line = Widen(name, CP_ACP) + L": " + Widen(value, CP_ACP) + L"\r\n";
      // In place of the session's own (its User-Agent); added where there is none.
      if (!WinHttpAddRequestHeaders(exchange.get(), line.c_str(), static_cast<DWORD>(line.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        return Failure("headers");
    }
    const DWORD bodySize = post ? static_cast<DWORD>(request.body.size()) : 0;
    if (!WinHttpSendRequest(
            exchange.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
            static_cast<DWORD>(headers.size()),
            post ? const_cast<char*>(request.body.data()) : nullptr, bodySize, bodySize, 0) ||
        !WinHttpReceiveResponse(exchange.get(), nullptr))
      return Failure("send");

    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(exchange.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
      return Failure("status");

    std::string answer;
    char buffer[16384];
    for (;;) {
      // Asked first how much has come: a read of a whole buffer would wait for it to fill,
      // and a streamed answer's pieces would show only at the end.
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(exchange.get(), &available)) return Failure("read");
      if (available == 0) break;
      DWORD read = 0;
      if (!WinHttpReadData(exchange.get(), buffer, std::min<DWORD>(available, sizeof buffer),
                           &read))
        return Failure("read");
      if (read == 0) break;
      answer.append(buffer, read);
      if (request.received) request.received(std::string_view(buffer, read));
      if (answer.size() > kMaxAnswerBytes) {
        HttpAnswer tooLarge;
        tooLarge.failure = "read: the answer is larger than 4 MiB";
        return tooLarge;
      }
      // Each read has its own time-out; a slow trickle ends with the whole exchange's.
      if (MsLeft(deadline) == 0) return Failure("time-out");
    }
    HttpAnswer result;
    result.outcome = HttpAnswer::Outcome::Answered;
    result.status = static_cast<int>(status);
    // The services answer in UTF-8.
    result.body = Narrow(Widen(answer, CP_UTF8), CP_ACP);
    return result;
  }

 private:
  // One session per scheme, host and port for the run: WinHTTP keeps its connections (and
  // TLS sessions) per session, so later exchanges find them warm; one per origin, since
  // Wine's pool mixes hosts inside a proxy's tunnel. Its proxy is the user's for that origin.
  HINTERNET SessionFor(const std::wstring& url, const URL_COMPONENTS& parts) {
    const std::wstring origin = std::wstring(parts.lpszScheme, parts.dwSchemeLength) + L"://" +
                                std::wstring(parts.lpszHostName, parts.dwHostNameLength) + L":" +
                                std::to_wstring(parts.nPort);
    std::lock_guard lock(mutex_);
    if (auto found = sessions_.find(origin); found != sessions_.end()) return found->second.get();
    const ProxyChoice proxy = UserProxyFor(url);
    HINTERNET session = nullptr;
    switch (proxy.kind) {
      case ProxyChoice::Kind::Named:
        session =
            WinHttpOpen(L"Mozilla/5.0", WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.proxy.c_str(),
                        proxy.bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : proxy.bypass.c_str(), 0);
        break;
      case ProxyChoice::Kind::Direct:
        session = WinHttpOpen(L"Mozilla/5.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
        break;
      case ProxyChoice::Kind::Machine:
        session = WinHttpOpen(L"Mozilla/5.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
        break;
    }
    if (!session) return nullptr;
    return sessions_.emplace(origin, Handle(session)).first->second.get();
  }

  std::mutex mutex_;
  std::map<std::wstring, Handle> sessions_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeWinHttpClient() {
  return std::make_unique<WinHttpClient>();
}

}  // namespace talvo
