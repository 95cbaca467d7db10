// Whether the user's proxy settings name a PAC file or WPAD, read where libproxy reads them:
// the environment, GNOME's settings (through gsettings) and KDE's (kioslaverc). Only then does
// the program need libproxy's PAC runner, a JavaScript engine of several megabytes.
#pragma once

#include <string>

namespace talvo {

bool EnvironmentNamesPac();  // the proxy variables, read each time: cheap
bool DesktopNamesPac();      // GNOME's and KDE's settings: a process to start, a file to read

// The same for the parts, for tests: an environment value ("pac+http://…", "wpad://"), GNOME's
// mode as gsettings prints it ("'auto'"), and a kioslaverc's text.
bool EnvironmentValueNamesPac(const char* value);
bool GnomeModeNamesPac(const std::string& printed);
bool KdeSettingsNamePac(const std::string& kioslaverc);

}  // namespace talvo
