#include "translate/google_clients.h"

#include <vector>

#include "translate/json_read.h"
#include "translate/percent.h"

namespace talvo {

namespace {

// Servers refuse much longer URLs; a longer text goes in a form body instead.
constexpr std::size_t kMaxGetUrl = 2048;

// A translation element of the clients5 answer: "译文", or ["译文", "en"].
const std::string* Clients5Text(const Json& element) {
  if (element.is_string()) return &element.get_ref<const std::string&>();
  return JsonStringAt(element, {0});
}

}  // namespace

HttpExchange GetWithText(const std::string& url, const std::string& utf8Text) {
  const std::string full = url + "&q=" + UrlEncode(utf8Text);
  if (full.size() > kMaxGetUrl) return FormPost(url, "q=" + FormEncode(utf8Text));
  HttpExchange request;
  request.method = "GET";
  request.url = full;
  return request;
}

HttpExchange AtRequest(const Endpoint& web, const std::string& utf8Text, GooglePair pair) {
  HttpExchange request = FormPost(
      web.Origin() + "/translate_a/single?client=at&dt=t&dt=rm&dj=1",
      std::string("sl=") + pair.source + "&tl=" + pair.target + "&q=" + FormEncode(utf8Text));
  // The captured request's own header.
  request.headers = {{"Origin", "https://localhost"}};
  return request;
}

std::optional<std::string> ReadAtObject(const std::string& utf8Answer) {
  const auto answer = ParseJsonData(utf8Answer);
  if (!answer || !answer->is_object()) return std::nullopt;
  const auto sentences = answer->find("sentences");
  if (sentences == answer->end() || !sentences->is_array()) return std::string();
  std::string text;
  // With dt=rm a last element carries the transliteration and no `trans`.
  for (const Json& sentence : *sentences) {
    if (!sentence.is_object()) continue;
    const auto trans = sentence.find("trans");
    if (trans != sentence.end() && trans->is_string()) text += trans->get_ref<const std::string&>();
  }
  return text;
}

std::optional<HttpExchange> Clients5Request(const Endpoint& host, const Lines& lines,
                                            GooglePair pair) {
  if (lines.sent.empty() || lines.sent.size() > kMaxItemsPerRequest) return std::nullopt;
  const std::string url = host.Origin() + "/translate_a/t?client=dict-chrome-ex&sl=" + pair.source +
                          "&tl=" + pair.target;
  if (lines.sent.size() == 1) return GetWithText(url, lines.all[lines.sent[0]]);
  std::string body;
  for (const std::size_t i : lines.sent)
    body += (body.empty() ? "q=" : "&q=") + FormEncode(lines.all[i]);
  return FormPost(url, body);
}

std::string ReadClients5(const Lines& lines, const std::string& utf8Answer) {
  const auto answer = ParseJsonData(utf8Answer);
  if (!answer || !answer->is_array() || answer->empty()) return std::string();
  const std::size_t sent = lines.sent.size();
  std::vector<std::string> translations;
  if (sent == 1) {
    // ["译文"], ["译文","en"] or [["译文","en"]]: the first element is the one text.
    const std::string* text = Clients5Text((*answer)[0]);
    if (!text) return std::string();
    translations.push_back(*text);
  } else {
    if (answer->size() != sent) return std::string();
    for (const Json& element : *answer) {
      const std::string* text = Clients5Text(element);
      if (!text) return std::string();
      translations.push_back(*text);
    }
  }
  return JoinTranslatedLines(lines, translations).value_or(std::string());
}

}  // namespace talvo
