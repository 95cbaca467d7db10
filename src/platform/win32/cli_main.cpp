// talvo-cli on Windows: the Script Control, Microsoft.XMLHTTP, WinHTTP and CNG. The arguments and
// the result are in the ANSI code page, like every Text.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "app/cli.h"
#include "platform/win32/com_services.h"

int main(int argc, char** argv) {
  // Results hold "\r\n" of their own; text mode would make that "\r\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  const auto scripts = talvo::MakeScriptControlEngine();
  const auto http = talvo::MakeWindowsHttpClient();
  const auto crypto = talvo::MakeCngCrypto();
  const std::vector<talvo::Text> args(argv + 1, argv + argc);
  return talvo::RunCli(args, std::cin, std::cout, std::cerr, *scripts, *http, *crypto);
}
