// Fakes of the HTTP and cryptography seams for tests of the portable core: thread-safe,
// recording every exchange, answering through a function the test sets.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/crypto.h"
#include "platform/http.h"

namespace talvo::testing {

struct FakeExchange {
  bool formPost;  // through the component's form POST
  HttpExchange request;
};

class FakeHttp final : public HttpClient {
 public:
  using Responder = std::function<HttpAnswer(const FakeExchange&)>;
  explicit FakeHttp(Responder responder = nullptr) : responder_(std::move(responder)) {}

  HttpAnswer PostForm(const Text& url, const Text& body, int timeoutMs) override {
    return Record({true, FormPost(url, body, timeoutMs)});
  }
  HttpAnswer Exchange(const HttpExchange& request) override { return Record({false, request}); }

  std::vector<FakeExchange> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

  static HttpAnswer Ok(Text body, int status = 200) {
    return {HttpAnswer::Outcome::Answered, status, std::move(body), ""};
  }
  static HttpAnswer Refused() { return {HttpAnswer::Outcome::Failed, 0, "", "refused"}; }

 private:
  HttpAnswer Record(const FakeExchange& exchange) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(exchange);
    }
    return responder_ ? responder_(exchange) : Ok("answer");
  }

  Responder responder_;
  mutable std::mutex mutex_;
  std::vector<FakeExchange> seen_;
};

// Stand-ins that keep their input visible: the digest is the data's first 16 bytes, the
// cipher and Base64 leave the data as it is. `works` false fails every call.
class FakeCrypto final : public Crypto {
 public:
  std::optional<std::string> Md5(std::string_view data) override {
    if (!works) return std::nullopt;
    std::string digest(data.substr(0, 16));
    digest.resize(16, '0');
    return digest;
  }
  std::optional<std::string> Sha256(std::string_view data) override {
    if (!works) return std::nullopt;
    std::string digest(data.substr(0, 32));
    digest.resize(32, '0');
    return digest;
  }
  std::optional<std::string> Aes128Ecb(bool, std::string_view, std::string_view data,
                                       bool) override {
    if (!works) return std::nullopt;
    return std::string(data);
  }
  std::optional<std::string> Base64Encode(std::string_view data) override {
    if (!works) return std::nullopt;
    return std::string(data);
  }
  std::optional<std::string> Base64Decode(std::string_view text) override {
    if (!works) return std::nullopt;
    return std::string(text);
  }
  bool works = true;
};

}  // namespace talvo::testing
