#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/com/com_services.h"
#include "platform/win32/com/com_util.h"
#include "platform/win32/net/winhttp_client.h"
#include "platform/win32/system/error_text.h"

namespace talvo {

namespace {

// Requests given up at their deadline that have not ended yet, by origin; each holds a
// thread and a connection until the server lets go. More than kMaxGivenUp for one origin and
// its door is not tried: a host that holds every connection open must not collect a thread
// per press, nor keep another service's door from being tried.
constexpr int kMaxGivenUp = 2;
struct GivenUpRequests {
  std::mutex mutex;
  std::map<std::string, int> byOrigin;
};
// Never destroyed: a given-up request may end while the process exits.
GivenUpRequests& GivenUp() {
  static GivenUpRequests* requests = new GivenUpRequests;
  return *requests;
}

bool TooManyGivenUp(const std::string& origin) {
  std::lock_guard lock(GivenUp().mutex);
  const auto& counts = GivenUp().byOrigin;
  const auto it = counts.find(origin);
  return it != counts.end() && it->second >= kMaxGivenUp;
}

void CountGivenUp(const std::string& origin, int change) {
  std::lock_guard lock(GivenUp().mutex);
  auto& counts = GivenUp().byOrigin;
  if ((counts[origin] += change) <= 0) counts.erase(origin);
}

// The synchronous XMLHTTP request, as the old requests were always made, on its own thread
// with its own apartment. XMLHTTP has no time-out to set, and an asynchronous request that
// is aborted crashes Wine's component later; so the caller waits for the thread until its
// deadline and then gives the request up, leaving it to end on its own.
struct XmlHttpCall {
  std::wstring progId;
  Text url, body;
  std::string origin;
  HttpAnswer answer;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  enum State { Running, Finished, GivenUp };
  std::atomic<int> state{Running};

  ~XmlHttpCall() {
    if (done) CloseHandle(done);
  }
};

void Send(XmlHttpCall& call) {
  HttpAnswer& result = call.answer;
  com::Apartment apartment;
  com::Dispatch request = com::CreateByProgId(call.progId.c_str());
  if (!request) {
    result.outcome = HttpAnswer::Outcome::NoComponent;
    result.failure = "no Microsoft.XMLHTTP";
    return;
  }

  const com::BStr verb(L"POST"), address(com::FromAnsi(call.url)), header(L"Content-Type"),
      type(L"application/x-www-form-urlencoded"), content(com::FromAnsi(call.body));
  VARIANT synchronous;
  VariantInit(&synchronous);
  V_VT(&synchronous) = VT_BOOL;
  V_BOOL(&synchronous) = VARIANT_FALSE;
  com::Invoke(request.get(), L"open", DISPATCH_METHOD,
              {com::StringArgument(verb), com::StringArgument(address), synchronous}, nullptr);
  com::Invoke(request.get(), L"setRequestHeader", DISPATCH_METHOD,
              {com::StringArgument(header), com::StringArgument(type)}, nullptr);
  const HRESULT sent =
      com::Invoke(request.get(), L"send", DISPATCH_METHOD, {com::StringArgument(content)}, nullptr);

  com::Variant text;
  if (SUCCEEDED(
          com::Invoke(request.get(), L"responseText", DISPATCH_PROPERTYGET, {}, text.get())) &&
      V_VT(text.get()) == VT_BSTR) {
    // Already in memory by now; refused before it goes any further.
    if (SysStringLen(V_BSTR(text.get())) > kMaxAnswerBytes) {
      result.failure = "send: the answer is larger than 4 MiB";
      return;
    }
    result.body =
        com::ToAnsi(V_BSTR(text.get()), static_cast<int>(SysStringLen(V_BSTR(text.get()))));
  }
  com::Variant status;
  if (SUCCEEDED(sent) &&
      SUCCEEDED(com::Invoke(request.get(), L"status", DISPATCH_PROPERTYGET, {}, status.get())) &&
      SUCCEEDED(VariantChangeType(status.get(), status.get(), 0, VT_I4)) &&
      V_I4(status.get()) > 0) {
    result.outcome = HttpAnswer::Outcome::Answered;
    result.status = static_cast<int>(V_I4(status.get()));
  } else if (FAILED(sent)) {
    // XMLHTTP's failures are WinINet's codes or the URL moniker's.
    result.failure = "send: " + ErrorText(static_cast<DWORD>(sent),
                                          HRESULT_FACILITY(sent) == FACILITY_WIN32 ? L"wininet.dll"
                                                                                   : L"urlmon.dll");
  } else {
    result.failure = "send: the connection closed without an answer";
  }
}

DWORD WINAPI RunCall(LPVOID parameter) {
  std::unique_ptr<std::shared_ptr<XmlHttpCall>> owned(
      static_cast<std::shared_ptr<XmlHttpCall>*>(parameter));
  XmlHttpCall& call = **owned;
  Send(call);
  if (call.state.exchange(XmlHttpCall::Finished) == XmlHttpCall::GivenUp)
    CountGivenUp(call.origin, -1);
  SetEvent(call.done);
  return 0;
}

class WindowsHttpClient final : public HttpClient {
 public:
  explicit WindowsHttpClient(const wchar_t* progId)
      : progId_(progId), others_(MakeWinHttpClient()) {}

  HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) override {
    return PostFormWhileWanted(url, body, timeoutMs, {});
  }

  HttpAnswer PostFormWhileWanted(const Text& url, const Text& body, int timeoutMs,
                                 const std::function<bool()>& wanted) override {
    if (timeoutMs <= 0) return NoTimeLeft();
    HttpAnswer result;
    const std::string origin = OriginOf(url);
    if (TooManyGivenUp(origin)) {
      result.failure = "send: earlier requests through Microsoft.XMLHTTP are still waiting";
      return result;
    }
    auto call = std::make_shared<XmlHttpCall>();
    call->progId = progId_;
    call->url = url;
    call->body = body;
    call->origin = origin;
    if (!call->done) {
      result.failure = "send: no event for the request";
      return result;
    }
    auto handOver = std::make_unique<std::shared_ptr<XmlHttpCall>>(call);
    HANDLE thread = CreateThread(nullptr, 0, RunCall, handOver.get(), 0, nullptr);
    if (!thread) {
      result.failure = "send: no thread for the request";
      return result;
    }
    handOver.release();  // the thread owns it now
    CloseHandle(thread);

    // Waited for in slices while the answer is still wanted: a caller that no longer wants
    // it gives the request up at once, as at its time-out.
    constexpr DWORD kSliceMs = 50;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    DWORD waited = WAIT_TIMEOUT;
    bool unwanted = false;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
      const DWORD slice = wanted ? std::min<DWORD>(kSliceMs, static_cast<DWORD>(deadline - now))
                                 : static_cast<DWORD>(deadline - now);
      if ((waited = WaitForSingleObject(call->done, slice)) == WAIT_OBJECT_0) break;
      if (wanted && !wanted()) {
        unwanted = true;
        break;
      }
    }
    if (waited != WAIT_OBJECT_0) {
      CountGivenUp(origin, +1);
      int running = XmlHttpCall::Running;
      if (call->state.compare_exchange_strong(running, XmlHttpCall::GivenUp)) {
        result.failure = unwanted ? Text("send: the answer is no longer wanted")
                                  : "send: no answer within " + std::to_string(timeoutMs) + " ms";
        return result;
      }
      CountGivenUp(origin, -1);  // it ended just now
      WaitForSingleObject(call->done, INFINITE);
    }
    return std::move(call->answer);
  }

  HttpAnswer Exchange(const HttpExchange& request) override { return others_->Exchange(request); }

 private:
  std::wstring progId_;
  std::unique_ptr<HttpClient> others_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeWindowsHttpClient(const wchar_t* xmlHttpProgId) {
  return std::make_unique<WindowsHttpClient>(xmlHttpProgId);
}

}  // namespace talvo
