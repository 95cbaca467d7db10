// talvo-cli on Linux: Duktape, libcurl and libcrypto.
#include <iostream>
#include <vector>

#include "app/cli.h"
#include "app/engine_settings.h"
#include "app/program.h"
#include "platform/linux/net/curl_http.h"
#include "platform/linux/net/openssl_crypto.h"
#include "platform/linux/script/duktape_engine.h"

int main(int argc, char** argv) {
  const auto scripts = talvo::MakeDuktapeEngine();
  const auto http = talvo::MakeCurlHttpClient();
  const auto crypto = talvo::MakeOpenSslCrypto();
  const std::vector<talvo::Text> args(argv + 1, argv + argc);
  // The engines window's saved keys, read only for an engine that needs one.
  const auto saved = [] {
    talvo::FileSystem& fs = talvo::SystemFileSystem();
    return talvo::LoadEngineChoices(fs, talvo::SystemSecretStore(), talvo::DataFolderOf(fs))
        .choices;
  };
  return talvo::RunCli(args, std::cin, std::cout, std::cerr, *scripts, *http, *crypto, saved);
}
