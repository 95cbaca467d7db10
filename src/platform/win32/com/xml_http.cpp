#include <algorithm>
#include <string>

#include "platform/win32/com/com_services.h"
#include "platform/win32/com/com_util.h"
#include "platform/win32/net/winhttp_client.h"
#include "platform/win32/system/error_text.h"

namespace talvo {

namespace {

// Microsoft.XMLHTTP for the form POST, as the old requests were always made; it has no
// time-out to set, so its own limits hold. Every other exchange goes through WinHTTP,
// which can be bounded.
class WindowsHttpClient final : public HttpClient {
 public:
  explicit WindowsHttpClient(const wchar_t* progId)
      : progId_(progId), others_(MakeWinHttpClient()) {}

  HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) override {
    HttpAnswer result;
    com::Apartment apartment;
    com::Dispatch request = com::CreateByProgId(progId_.c_str());
    if (!request) {
      result.outcome = HttpAnswer::Outcome::NoComponent;
      result.failure = "no Microsoft.XMLHTTP";
      return result;
    }

    const com::BStr verb(L"POST"), address(com::FromAnsi(url)), header(L"Content-Type"),
        type(L"application/x-www-form-urlencoded"), content(com::FromAnsi(body));
    // Asynchronous, so that the exchange can be given up at the call's deadline: XMLHTTP has
    // no time-out of its own.
    VARIANT asynchronous;
    VariantInit(&asynchronous);
    V_VT(&asynchronous) = VT_BOOL;
    V_BOOL(&asynchronous) = VARIANT_TRUE;
    com::Invoke(request.get(), L"open", DISPATCH_METHOD,
                {com::StringArgument(verb), com::StringArgument(address), asynchronous}, nullptr);
    com::Invoke(request.get(), L"setRequestHeader", DISPATCH_METHOD,
                {com::StringArgument(header), com::StringArgument(type)}, nullptr);
    HRESULT sent = com::Invoke(request.get(), L"send", DISPATCH_METHOD,
                               {com::StringArgument(content)}, nullptr);
    if (SUCCEEDED(sent) && !WaitUntilDone(request.get(), timeoutMs)) {
      com::Invoke(request.get(), L"abort", DISPATCH_METHOD, {}, nullptr);
      result.failure = "send: " + ErrorText(12002 /* the operation timed out */, L"winhttp.dll");
      return result;
    }

    com::Variant text;
    if (SUCCEEDED(
            com::Invoke(request.get(), L"responseText", DISPATCH_PROPERTYGET, {}, text.get())) &&
        V_VT(text.get()) == VT_BSTR) {
      // Already in memory by now; refused before it goes any further.
      if (SysStringLen(V_BSTR(text.get())) > kMaxAnswerBytes) {
        result.failure = "send: the answer is larger than 4 MiB";
        return result;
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
      result.failure =
          "send: " + ErrorText(static_cast<DWORD>(sent), HRESULT_FACILITY(sent) == FACILITY_WIN32
                                                             ? L"wininet.dll"
                                                             : L"urlmon.dll");
    } else {
      result.failure = "send: the connection closed without an answer";
    }
    return result;
  }

  HttpAnswer Exchange(const HttpExchange& request) override { return others_->Exchange(request); }

 private:
  // Waits for the answer (readyState 4), running the thread's messages as an asynchronous
  // object in this apartment needs; false at the time-out (0 or less: none).
  static bool WaitUntilDone(IDispatch* request, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0));
    for (;;) {
      com::Variant state;
      if (FAILED(com::Invoke(request, L"readyState", DISPATCH_PROPERTYGET, {}, state.get())) ||
          FAILED(VariantChangeType(state.get(), state.get(), 0, VT_I4)) || V_I4(state.get()) == 4)
        return true;
      const ULONGLONG now = GetTickCount64();
      if (timeoutMs > 0 && now >= deadline) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

 private:
  std::wstring progId_;
  std::unique_ptr<HttpClient> others_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeWindowsHttpClient(const wchar_t* xmlHttpProgId) {
  return std::make_unique<WindowsHttpClient>(xmlHttpProgId);
}

}  // namespace talvo
