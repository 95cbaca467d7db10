// The doors that take a text line by line and answer in JSON: Google's batchexecute and
// translateHtml, iciba's fy/batch. Each is a request maker and a reader; nothing they read
// is ever evaluated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/crypto.h"
#include "platform/http.h"
#include "translate/endpoint.h"
#include "translate/lines.h"

namespace talvo {

// A desktop browser's User-Agent, for the doors whose services refuse other callers.
inline constexpr char kBrowserUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/127.0.0.0 Safari/537.36";

// The public key of Google's page-translation script (not a secret: every page that embeds
// the translate element carries it).
inline constexpr char kGooglePageTranslateKey[] = "AIzaSyATBXajvzQLTDHEQbcpq0Ihe0vWDHmO520";

// Google's language pair: from Chinese to English, or from whatever it is to Chinese.
struct GooglePair {
  const char* source;
  const char* target;
};
GooglePair GooglePairFor(bool chinese);

// batchexecute. Lines are asked as calls tagged "1", "2", ... (their place among the sent
// lines, plus one); a second ask names only the lines still missing.
class RpcLines {
 public:
  explicit RpcLines(Lines lines) : lines_(std::move(lines)), got_(lines_.sent.size()) {}
  std::optional<HttpExchange> Request(const Endpoint& web, GooglePair pair) const;
  // The lines still missing, asked once more; nothing when none or asked again already.
  std::optional<HttpExchange> AskAgain(const Endpoint& web, GooglePair pair);
  // Takes an answer's translations; the whole text once every line has one, else "".
  std::string Read(const std::string& utf8Answer);

 private:
  std::optional<HttpExchange> RequestFor(const Endpoint& web, GooglePair pair,
                                         const std::vector<std::size_t>& which) const;
  Lines lines_;
  std::vector<std::string> got_;
  bool readable_ = false;  // some answer could be read (a refusal inside it is worth a retry)
  bool askedAgain_ = false;
};

// translateHtml.
std::optional<HttpExchange> PageTranslateRequest(const Endpoint& pages, const Lines& lines,
                                                 GooglePair pair);
std::string ReadPageTranslate(const Lines& lines, const std::string& utf8Answer);

// iciba's fy/batch: the signature is the MD5 (lowercase hex) of the path, the other query
// values in the order of their names and the page's salt; the body is not signed.
std::optional<std::string> IcibaBatchSignature(Crypto& crypto, long long timestampMs);
std::optional<HttpExchange> IcibaBatchRequest(const Endpoint& dictionary, const Lines& lines,
                                              Crypto& crypto, long long timestampMs);
std::string ReadIcibaBatch(const Lines& lines, const std::string& utf8Answer);

}  // namespace talvo
