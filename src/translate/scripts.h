// The script texts, built into the program from translate/scripts/*.js. Each is handed
// whole to RunScript on every call.
#pragma once

namespace talvo {

extern const char ChineseTestScript[];   // iszh
extern const char TokenScript[];         // TKK, b, tk
extern const char GoogleParserScript[];  // Parser of the Google answer
extern const char IcibaParserScript[];   // Parser of the iciba answer
extern const char IcibaSignedScript[];   // Envelope and Parser of iciba's current door

}  // namespace talvo
