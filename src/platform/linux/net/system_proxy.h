// The proxy the desktop is set to use for a URL, as libproxy decides it: the environment,
// GNOME's and KDE's settings, PAC files and WPAD through its plug-ins. libproxy is loaded at
// the first exchange, as libcurl is, so the idle program does not grow.
#pragma once

#include <optional>
#include <string>

namespace talvo {

inline constexpr const char* kProxyLibraryFile = "libproxy.so.1";

// "" to go direct, or the proxy as libcurl takes it ("http://host:port", "socks5://…");
// nothing when libproxy is not installed (libcurl's own reading of the environment then).
// Each origin's answer is kept for a minute.
std::optional<std::string> SystemProxyFor(const std::string& url,
                                          const char* library = kProxyLibraryFile);

}  // namespace talvo
