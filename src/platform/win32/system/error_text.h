// Failures as words from the system, for a trace a user can read.
#pragma once

#include <windows.h>

#include <string>

namespace talvo {

// The system's description of an error code (a Win32 error, or an HRESULT), looked up in
// `module` first when given (WinHTTP's and WinINet's codes are described by their DLLs), in
// the ANSI code page, followed by the number: "The server returned an invalid or
// unrecognized response (12152)". The number alone where no description is found.
std::string ErrorText(DWORD code, const wchar_t* module = nullptr);

}  // namespace talvo
