// libcurl, loaded at the first exchange rather than linked: its TLS, Kerberos and LDAP
// libraries come to several megabytes of resident memory that an idle program need not hold.
#pragma once

#include <curl/curl.h>

#include <string>

namespace talvo {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  void (*easy_reset)(CURL*);
  CURLSH* (*share_init)();
  CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...);
  // DNS answers and TLS sessions, shared by every exchange of the process (with the locks
  // libcurl asks for); null when it could not be made. Connections are not shared this way:
  // libcurl does not support that across threads.
  CURLSH* share = nullptr;

  // The library in `file`, loaded and globally set up once per file name, or nullptr when it
  // cannot be loaded or lacks a function. It stays loaded until the process ends: exchanges
  // on detached threads may be running at any time up to then.
  static const CurlLibrary* Load(const std::string& file);
};

inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

}  // namespace talvo
