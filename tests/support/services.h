// The platform's real script engine and HTTP component, for tests that run them.
#pragma once

#include <memory>

#include "platform/crypto.h"
#include "platform/http.h"
#include "platform/script.h"

namespace talvo::testing {

std::unique_ptr<ScriptEngine> RealScriptEngine();
// An engine that cannot be created: no script engine on the machine.
std::unique_ptr<ScriptEngine> MissingScriptEngine();
std::unique_ptr<HttpClient> RealHttpClient();
// An HTTP component that cannot be created or loaded.
std::unique_ptr<HttpClient> MissingHttpClient();
// The time-out after which the real HTTP component's form POST gives up on a silent or slow
// service: short ones set here on Linux; on Windows the component's own (0: none to rely on).
std::unique_ptr<HttpClient> ShortTimeoutHttpClient();
extern const int kShortTimeoutMs;
// The platform's cryptography: OpenSSL's libcrypto on Linux, CNG under Wine.
std::unique_ptr<Crypto> RealCrypto();
// One of them for the whole test program.
Crypto& SharedCrypto();

}  // namespace talvo::testing
