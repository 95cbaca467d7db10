#include "platform/linux/net/curl_http.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/linux/net/curl_library.h"
#include "platform/linux/net/curl_pool.h"
#include "platform/linux/net/system_proxy.h"

namespace talvo {

namespace {

// An exchange's handle goes back to the pool, whatever happened on it.
struct PoolReturn {
  CurlPool* pool;
  void operator()(CURL* handle) const { pool->Give(handle); }
};
struct ListDeleter {
  const CurlLibrary* lib;
  void operator()(curl_slist* list) const { lib->slist_free_all(list); }
};

// The answer so far; libcurl stops the exchange when this takes no more.
struct Collected {
  std::string bytes;
  bool tooLarge = false;
  const std::function<void(std::string_view)>* received = nullptr;
};

// Called by libcurl while it waits (about once a second, more often while data moves): a
// non-zero return ends the exchange.
int AbortWhenUnwanted(void* wanted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<const std::function<bool()>*>(wanted))() ? 0 : 1;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* userdata) {
  auto* collected = static_cast<Collected*>(userdata);
  if (collected->bytes.size() + size * count > kMaxAnswerBytes) {
    collected->tooLarge = true;
    return 0;
  }
  collected->bytes.append(data, size * count);
  if (collected->received && *collected->received)
    (*collected->received)(std::string_view(data, size * count));
  return size * count;
}

// The charset parameter of a Content-Type value, or "".
std::string CharsetOf(const char* contentType) {
  if (!contentType) return {};
  std::string value(contentType);
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = value.find("charset=");
  if (at == std::string::npos) return {};
  std::string charset = value.substr(at + 8);
  if (!charset.empty() && charset.front() == '"') charset.erase(0, 1);
  const auto end = charset.find_first_of("\"; \t");
  if (end != std::string::npos) charset.resize(end);
  return charset;
}

// Converts to UTF-8; a character that cannot be converted becomes "?". An unknown
// charset leaves the bytes as they came.
std::string ToUtf8From(const std::string& bytes, const std::string& charset) {
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return bytes;
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += '?';  // invalid or incomplete sequence: skip one byte
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  iconv_close(cd);
  return out;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(long connectMs, long totalMs, std::string library, long idleMs)
      : connectMs_(connectMs),
        totalMs_(totalMs),
        idleMs_(std::max(idleMs, 1L)),
        library_(std::move(library)) {}

  HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) override {
    return Exchange(FormPost(url, body, timeoutMs));
  }

  HttpAnswer PostFormWhileWanted(const Text& url, const Text& body, int timeoutMs,
                                 const std::function<bool()>& wanted) override {
    HttpExchange request = FormPost(url, body, timeoutMs);
    request.wanted = wanted;
    return Exchange(request);
  }

  HttpAnswer Exchange(const HttpExchange& request) override {
    if (request.timeoutMs <= 0) return NoTimeLeft();
    HttpAnswer result;
    const CurlLibrary* lib = CurlLibrary::Load(library_);
    // Held for the exchange: a detached thread's exchange may outlive the client.
    const std::shared_ptr<CurlPool> pool = PoolFor(lib);
    std::unique_ptr<CURL, PoolReturn> easy(pool ? pool->Take() : nullptr, PoolReturn{pool.get()});
    if (!easy) {
      result.outcome = HttpAnswer::Outcome::NoComponent;
      result.failure = "no libcurl";
      return result;
    }
    const bool post = request.method != "GET";
    std::unique_ptr<curl_slist, ListDeleter> headers(nullptr, ListDeleter{lib});
    if (post)
      AddHeader(*lib, headers,
                "Content-Type: " + (request.contentType.empty()
                                        ? Text("application/x-www-form-urlencoded")
                                        : request.contentType));
    for (const auto& [name, value] : request.headers) AddHeader(*lib, headers, name + ": " + value);
    // A caller's shorter time-out bounds the whole exchange, connecting included.
    const long totalMs = std::min<long>(totalMs_, request.timeoutMs);
    Collected answer;
    answer.received = &request.received;
    CURL* h = easy.get();
    const auto set = lib->easy_setopt;
    set(h, CURLOPT_URL, request.url.c_str());
    if (post) {
      set(h, CURLOPT_POST, 1L);
      set(h, CURLOPT_POSTFIELDS, request.body.data());
      set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
      set(h, CURLOPT_HTTPGET, 1L);
    }
    set(h, CURLOPT_HTTPHEADER, headers.get());
    set(h, CURLOPT_WRITEFUNCTION, Collect);
    set(h, CURLOPT_WRITEDATA, &answer);
    set(h, CURLOPT_NOSIGNAL, 1L);  // exchanges run on many threads
    if (request.wanted) {
      set(h, CURLOPT_XFERINFOFUNCTION, AbortWhenUnwanted);
      set(h, CURLOPT_XFERINFODATA, &request.wanted);
      set(h, CURLOPT_NOPROGRESS, 0L);
    }
    set(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs_, totalMs));
    set(h, CURLOPT_TIMEOUT_MS, totalMs);
    // No door is redirected: a redirect is an answer with its status (the next door), never
    // the user's text sent on to whatever host it names.
    set(h, CURLOPT_FOLLOWLOCATION, 0L);
    set(h, CURLOPT_ACCEPT_ENCODING, "");
    if (lib->share) set(h, CURLOPT_SHARE, lib->share);
    // A connection idle this long is not trusted again (a server or a NAT may have dropped it).
    set(h, CURLOPT_MAXAGE_CONN, std::max(idleMs_ / 1000, 1L));
    // The desktop's proxy for this URL ("" direct, which also keeps libcurl from the
    // environment's, already weighed); without libproxy, libcurl reads the environment.
    const std::optional<std::string> proxy = SystemProxyFor(request.url);
    if (proxy) set(h, CURLOPT_PROXY, proxy->c_str());
    if (proxy) result.route = proxy->empty() ? HttpAnswer::Route::Direct : HttpAnswer::Route::Proxy;
    const CURLcode code = lib->easy_perform(h);
    if (answer.tooLarge) {
      result.failure = "the answer is larger than 4 MiB";
      return result;
    }
    if (code != CURLE_OK) {  // never a partial body
      result.failure = lib->easy_strerror(code);
      // The proxy answered the tunnel's CONNECT with a refusal of its own.
      long connect = 0;
      lib->easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connect);
      if (connect >= 400) {
        result.proxyRefused = true;
        result.failure += " (the proxy answered CONNECT with " + std::to_string(connect) + ")";
      }
      return result;
    }
    long status = 0;
    lib->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* contentType = nullptr;
    lib->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    result.outcome = HttpAnswer::Outcome::Answered;
    result.status = static_cast<int>(status);
    result.body = ToUtf8From(answer.bytes, CharsetOf(contentType));
    return result;
  }

 private:
  static void AddHeader(const CurlLibrary& lib, std::unique_ptr<curl_slist, ListDeleter>& list,
                        const std::string& line) {
    curl_slist* grown = lib.slist_append(list.get(), line.c_str());
    if (grown) {
      list.release();
      list.reset(grown);
    }
  }

  std::shared_ptr<CurlPool> PoolFor(const CurlLibrary* lib) {
    if (!lib) return nullptr;
    std::lock_guard lock(poolMutex_);
    if (!pool_) pool_ = std::make_shared<CurlPool>(*lib, std::chrono::milliseconds(idleMs_));
    return pool_;
  }

  long connectMs_, totalMs_, idleMs_;
  std::string library_;
  std::mutex poolMutex_;
  std::shared_ptr<CurlPool> pool_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(long connectTimeoutMs, long totalTimeoutMs,
                                               const char* library, long idleMs) {
  return std::make_unique<CurlHttpClient>(connectTimeoutMs, totalTimeoutMs, library, idleMs);
}

}  // namespace talvo
