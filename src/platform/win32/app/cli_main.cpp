// talvo-cli on Windows: the Script Control, Microsoft.XMLHTTP, WinHTTP and CNG. Its Texts are
// in the program's ANSI code page (UTF-8 through the manifest). The arguments come from the
// wide command line; the result goes to a console as UTF-16 and to a pipe or file as UTF-8;
// redirected standard input is read as UTF-8.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <vector>

#include "app/cli.h"
#include "app/engine_settings.h"
#include "app/program.h"
#include "platform/win32/com/com_services.h"
#include "platform/win32/net/cng_crypto.h"
#include "platform/win32/system/codepage.h"

namespace talvo {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

std::vector<Text> Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<Text> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Narrow(wide[i], CP_ACP));
  LocalFree(wide);
  return args;
}

// Standard input, read whole at the first read (only when the text is not an argument).
class InputBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    if (!loaded_) {
      loaded_ = true;
      text_ = ReadAll();
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
  }

 private:
  static Text ReadAll() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (IsConsole(in)) {
      std::wstring typed;
      wchar_t buffer[1024];
      DWORD n = 0;
      while (ReadConsoleW(in, buffer, 1024, &n, nullptr) && n > 0) {
        typed.append(buffer, n);
        // Ctrl+Z at the start of a line ends the input, as for other console programs.
        const std::size_t end = typed.find(L'\x1a');
        if (end != std::wstring::npos) {
          typed.resize(end);
          break;
        }
      }
      return Narrow(typed, CP_ACP);
    }
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(in, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    return Narrow(Widen(bytes, CP_UTF8), CP_ACP);
  }

  bool loaded_ = false;
  Text text_;
};

// Standard output or error: whole lines at a time (and the rest at a flush), as UTF-16 to a
// console and as UTF-8 to anything else. Bytes are passed on unchanged: "\r\n" stays.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(DWORD which) : handle_(GetStdHandle(which)), console_(IsConsole(handle_)) {}
  ~OutputBuffer() override { Flush(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') Flush();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.find('\n') != Text::npos) Flush();
    return n;
  }
  int sync() override {
    Flush();
    return 0;
  }

 private:
  void Flush() {
    if (pending_.empty() || !handle_ || handle_ == INVALID_HANDLE_VALUE) return pending_.clear();
    const std::wstring wide = Widen(pending_, CP_ACP);
    pending_.clear();
    DWORD done = 0;
    if (console_) {
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    } else {
      const std::string utf8 = Narrow(wide, CP_UTF8);
      WriteFile(handle_, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr);
    }
  }

  HANDLE handle_;
  bool console_;
  Text pending_;
};

}  // namespace
}  // namespace talvo

int main() {
  talvo::InputBuffer inBuffer;
  talvo::OutputBuffer outBuffer(STD_OUTPUT_HANDLE), errBuffer(STD_ERROR_HANDLE);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer), err(&errBuffer);
  const auto scripts = talvo::MakeScriptControlEngine();
  const auto http = talvo::MakeWindowsHttpClient();
  const auto crypto = talvo::MakeCngCrypto();
  // The engines window's saved keys, read only for an engine that needs one.
  const auto saved = [] {
    talvo::FileSystem& fs = talvo::SystemFileSystem();
    return talvo::LoadEngineChoices(fs, talvo::SystemSecretStore(), talvo::DataFolderOf(fs))
        .choices;
  };
  const int code = talvo::RunCli(talvo::Arguments(), in, out, err, *scripts, *http, *crypto, saved);
  out.flush();
  err.flush();
  return code;
}
