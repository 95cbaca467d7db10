#include "platform/win32/system/error_text.h"

#include "platform/win32/system/codepage.h"

namespace talvo {

namespace {

// What WinHTTP's and WinINet's commonest codes mean, for systems whose DLLs carry no
// descriptions (Wine's do not).
const char* KnownInternetError(DWORD code) {
  switch (code) {
    case 12002:
      return "The operation timed out";
    case 12005:
      return "The URL is invalid";
    case 12007:
      return "The server name could not be resolved";
    case 12017:
      return "The operation was canceled";
    case 12029:
      return "A connection with the server could not be established";
    case 12030:
      return "The connection with the server was terminated abnormally";
    case 12031:
      return "The connection with the server was reset";
    case 12152:
      return "The server returned an invalid or unrecognized response";
    case 12175:
      return "A security error occurred";
    case 12178:
      return "No proxy could be found";
    case 12180:
      return "Automatic proxy detection failed";
    // The URL moniker's HRESULTs, which XMLHTTP reports.
    case 0x800C0002:
      return "The URL is invalid";
    case 0x800C0004:
      return "A connection with the server could not be established";
    case 0x800C0005:
      return "The server or proxy was not found";
    case 0x800C0007:
      return "No data is available for the requested resource";
    case 0x800C0008:
      return "The download failed: the connection ended early";
    case 0x800C000B:
      return "The operation timed out";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ErrorText(DWORD code, const wchar_t* module) {
  // HRESULTs of the Win32 facility carry the Win32 code that a DLL's table describes.
  const DWORD plain = HRESULT_FACILITY(code) == FACILITY_WIN32 ? HRESULT_CODE(code) : code;
  wchar_t* words = nullptr;
  HMODULE dll = module ? GetModuleHandleW(module) : nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_IGNORE_INSERTS | (dll ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  DWORD length = FormatMessageW(flags, dll, dll ? plain : code, 0,
                                reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  if (length == 0 && dll)  // not in the DLL's table: the system's
    length = FormatMessageW(flags & ~FORMAT_MESSAGE_FROM_HMODULE, nullptr, code, 0,
                            reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words ? words : L"", length);
  if (words) LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  if (text.empty())
    if (const char* known = KnownInternetError(plain >= 12000 && plain < 12200 ? plain : code))
      text = Widen(known, CP_ACP);
  char number[16];
  wsprintfA(number, code > 0xFFFF ? "0x%08lX" : "%lu", static_cast<unsigned long>(code));
  return text.empty() ? std::string(number) : Narrow(text, CP_ACP) + " (" + number + ")";
}

}  // namespace talvo
