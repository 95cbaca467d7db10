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

  HttpAnswer PostForm(const Text& url, const Text& body, int) override {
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
    VARIANT synchronous;
    VariantInit(&synchronous);
    V_VT(&synchronous) = VT_BOOL;
    V_BOOL(&synchronous) = VARIANT_FALSE;
    com::Invoke(request.get(), L"open", DISPATCH_METHOD,
                {com::StringArgument(verb), com::StringArgument(address), synchronous}, nullptr);
    com::Invoke(request.get(), L"setRequestHeader", DISPATCH_METHOD,
                {com::StringArgument(header), com::StringArgument(type)}, nullptr);
    const HRESULT sent = com::Invoke(request.get(), L"send", DISPATCH_METHOD,
                                     {com::StringArgument(content)}, nullptr);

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
  std::wstring progId_;
  std::unique_ptr<HttpClient> others_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeWindowsHttpClient(const wchar_t* xmlHttpProgId) {
  return std::make_unique<WindowsHttpClient>(xmlHttpProgId);
}

}  // namespace talvo
