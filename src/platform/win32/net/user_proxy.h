// The proxy the user's Internet settings name for a URL (what the browser and WinINet use),
// for WinHTTP, which on its own reads only the machine-wide setting.
#pragma once

#include <string>

namespace talvo {

struct ProxyChoice {
  enum class Kind {
    Direct,   // the user's settings name no proxy for this URL
    Named,    // `proxy` (and `bypass`) as WinHTTP's named proxy takes them
    Machine,  // the user has no settings at all: the machine-wide WinHTTP setting
  };
  Kind kind = Kind::Machine;
  std::wstring proxy, bypass;
};

// Manual proxy and bypass list, automatic detection and a configuration script, resolved
// for the URL with WinHttpGetProxyForUrl. A script or detection that fails falls back to the
// manual proxy, then to direct; detection that failed once is not tried again in the run.
ProxyChoice UserProxyFor(const std::wstring& url);

}  // namespace talvo
