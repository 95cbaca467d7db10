#pragma once

#include <memory>

#include "platform/http.h"
#include "platform/script.h"

namespace talvo {

// The Microsoft Script Control ("ScriptControl", language "javascript"), one instance per
// call. The ProgID can be replaced to test a machine without the control.
std::unique_ptr<ScriptEngine> MakeScriptControlEngine(const wchar_t* progId = L"ScriptControl");

// The form POST through Microsoft.XMLHTTP (synchronous, one object per call, given up at its
// deadline); every other
// exchange through WinHTTP.
std::unique_ptr<HttpClient> MakeWindowsHttpClient(
    const wchar_t* xmlHttpProgId = L"Microsoft.XMLHTTP");

}  // namespace talvo
