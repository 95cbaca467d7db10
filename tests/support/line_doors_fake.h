// A loopback service for the doors that take a text line by line, written from what the
// services are known to expect and answer (independently of the code under test): Google's
// batchexecute (with and without "rt=c" framing, in any order, refusing calls inside a 200
// answer), Google's translateHtml (HTML in and out), iciba's fy/batch (its signature checked
// against values captured from iciba's own page). Every other door is refused.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/service_doors.h"
#include "support/services.h"

namespace talvo::testing {

// Signatures of iciba's fy/batch for known timestamps: the sheet's test vector and three
// signatures captured from the browser in 2026.
inline const std::map<long long, std::string>& IcibaBatchSignatures() {
  static const std::map<long long, std::string> known = {
      {1700000000000, "3cb848ce2bcabc98f551cb2303d6d241"},
      {1786014874355, "340df6f7d3ed83508269aeba40eaf7e3"},
      {1786521741958, "2bf8daa41af4dd5a0075d9d27300cf08"},
      {1787896364110, "6cbea7f24f83b8b860bf1c267ed124e4"},
  };
  return known;
}

// The length of UTF-8 text in UTF-16 code units, as batchexecute's chunk lengths count.
inline std::size_t Utf16Length(const std::string& utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int size = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n += size == 4 ? 2 : 1;
    i += size;
  }
  return n;
}

struct LineDoorsFake {
  using json = nlohmann::json;
  std::atomic<bool> googleRpcOpen{true}, pagesOpen{true}, icibaBatchOpen{true};
  // Google's client=at and clients5 doors, refused (403) unless set to one of their forms.
  enum class AtForm { Closed, Object, NestedArray, Unreadable };
  enum class Clients5Form { Closed, WithLanguage, Bare, BarePair, Unreadable };
  std::atomic<AtForm> atForm{AtForm::Closed};
  std::atomic<Clients5Form> clients5Form{Clients5Form::Closed};
  std::atomic<bool> chunked{true};       // batchexecute answers with rt=c framing when asked
  std::atomic<int> refuseCallsTimes{0};  // refuse the call tagged "2" in this many envelopes
  std::atomic<int> status{200};
  // Any timestamp, its signature made here with the platform's MD5 (for a caller whose clock
  // cannot be set, such as talvo-cli); otherwise only the captured ones are known.
  std::atomic<bool> signAnyTime{false};
  std::string answerPrefix = "译:";

  Answer Serve(const SeenRequest& r) {
    const std::string& t = r.target;
    if (t.rfind("/_/TranslateWebserverUi/data/batchexecute?", 0) == 0 && googleRpcOpen)
      return Rpc(r);
    if (t == "/v1/translateHtml" && pagesOpen) return Pages(r);
    if (t.rfind("/translate_a/single?client=at&", 0) == 0 && atForm != AtForm::Closed) return At(r);
    if (t.rfind("/translate_a/t?client=dict-chrome-ex&", 0) == 0 &&
        clients5Form != Clients5Form::Closed)
      return Clients5(r);
    if (t.rfind("/dictionary/fy/batch?", 0) == 0 && icibaBatchOpen) return IcibaBatch(r);
    return {403, "text/html", "<html><body>Forbidden</body></html>"};
  }

  Answer Rpc(const SeenRequest& r) {
    if (r.contentType.rfind("application/x-www-form-urlencoded", 0) != 0)
      return {400, "text/html", "no form"};
    const json request = json::parse(FormField("?" + r.body, "f.req"), nullptr, false);
    if (request.is_discarded() || !request.is_array() || request.empty())
      return {400, "application/json", Framed(R"([["er",null,null,null,null,400]])", false)};
    const bool refuse = refuseCallsTimes > 0;
    if (refuse) --refuseCallsTimes;
    json records = json::array();
    for (const json& call : request[0]) {
      const json inner = json::parse(call.at(1).get<std::string>());
      const std::string text = inner.at(0).at(0);
      const std::string tag = call.at(3);
      if (refuse && tag == "2") {
        records.push_back(
            json::array({"wrb.fr", "MkEWBc", nullptr, nullptr, nullptr, json::array({13}), tag}));
        continue;
      }
      // The 2025 layout: the sentence parts under [1][0][0][5].
      const json payload = json::array(
          {nullptr,
           json::array({json::array({json::array(
                            {nullptr, nullptr, nullptr, nullptr, nullptr,
                             json::array({json::array({answerPrefix + text, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, text, 1})})})}),
                        "zh-CN", 1, inner.at(0).at(1)}),
           inner.at(0).at(1)});
      // Answers come back last call first.
      records.insert(records.begin(), json::array({"wrb.fr", "MkEWBc", payload.dump(), nullptr,
                                                   nullptr, nullptr, tag}));
    }
    records.push_back(json::array({"di", 52}));
    const bool rtc = r.target.find("&rt=c") != std::string::npos && chunked;
    return {status, "application/json; charset=utf-8", Framed(records.dump(), rtc)};
  }

  // ")]}'" and the records, in length-prefixed chunks with an "e" total when rt=c.
  static std::string Framed(const std::string& records, bool rtc) {
    if (!rtc) return ")]}'\n\n" + records;
    const std::string chunk = "\n" + records + "\n";
    std::string body = ")]}'\n\n" + std::to_string(Utf16Length(chunk)) + chunk;
    // The "e" total counts the body's bytes, itself included; its digits settle in a step.
    for (std::size_t guess = body.size() + 30;;) {
      const std::string end = "\n[[\"e\",4,null,null," + std::to_string(guess) + "]]\n";
      const std::string full = body + std::to_string(Utf16Length(end)) + end;
      if (full.size() == guess) return full;
      guess = full.size();
    }
  }

  // Every value of one name in a form ("q=a&q=b").
  static std::vector<std::string> FormValues(const std::string& fields, const std::string& name) {
    std::vector<std::string> values;
    std::size_t at = fields.find('?') == std::string::npos ? 0 : fields.find('?') + 1;
    while (at < fields.size()) {
      const std::size_t end = std::min(fields.find('&', at), fields.size());
      if (fields.compare(at, name.size() + 1, name + "=") == 0)
        values.push_back(
            FormDecoded(fields.substr(at + name.size() + 1, end - at - name.size() - 1)));
      at = end + 1;
    }
    return values;
  }

  // The Android app's door: a form POST with dj=1 and the app's Origin.
  Answer At(const SeenRequest& r) {
    if (r.method != "POST" || r.header("Origin") != "https://localhost" ||
        r.target.find("dj=1") == std::string::npos)
      return {400, "text/html", "bad request"};
    const std::string text = FormField("?" + r.body, "q");
    switch (atForm.load()) {
      case AtForm::Object:
        return {200, "application/json",
                json({{"sentences", json::array({{{"trans", answerPrefix + text}, {"orig", text}},
                                                 {{"translit", "x"}}})},
                      {"src", "en"}})
                    .dump()};
      case AtForm::NestedArray:
        return {200, "application/json",
                json::array({json::array({json::array({answerPrefix + text, text, nullptr})}),
                             nullptr, "en"})
                    .dump()};
      default:
        return {200, "text/html", "<html><body>Sorry...</body></html>"};
    }
  }

  // dict-chrome-ex on clients5: one q in the query (GET) or several in a form body (POST).
  Answer Clients5(const SeenRequest& r) {
    const std::vector<std::string> texts =
        r.method == "GET" ? FormValues(r.target, "q") : FormValues("?" + r.body, "q");
    if (texts.empty()) return {400, "text/html", "no q"};
    json answer = json::array();
    const Clients5Form form = clients5Form;
    if (form == Clients5Form::Unreadable) return {200, "text/html", "<html>captcha</html>"};
    if (form == Clients5Form::BarePair && texts.size() == 1)
      return {200, "application/json", json::array({answerPrefix + texts[0], "en"}).dump()};
    for (const std::string& text : texts) {
      if (form == Clients5Form::WithLanguage)
        answer.push_back(json::array({answerPrefix + text, "en"}));
      else
        answer.push_back(answerPrefix + text);
    }
    return {200, "application/json", answer.dump()};
  }

  Answer Pages(const SeenRequest& r) {
    if (r.contentType != "application/json+protobuf" ||
        r.header("X-Goog-API-Key") != "AIzaSyATBXajvzQLTDHEQbcpq0Ihe0vWDHmO520")
      return {403, "application/json",
              R"({"error":{"code":403,"message":"The caller does not have permission",)"
              R"("status":"PERMISSION_DENIED"}})"};
    const json request = json::parse(r.body, nullptr, false);
    if (request.is_discarded()) return {400, "application/json", R"({"error":{"code":400}})"};
    json translations = json::array(), detected = json::array();
    for (const json& item : request.at(0).at(0)) {
      std::string html = item;
      // A markup character that was not escaped is markup to the service: it drops it.
      for (const char c : std::string("<>"))
        html.erase(std::remove(html.begin(), html.end(), c), html.end());
      // The service writes apostrophes as references.
      std::string out;
      for (const char c : answerPrefix + html)
        out += c == '\'' ? std::string("&#39;") : std::string(1, c);
      translations.push_back(out);
      detected.push_back("en");
    }
    return {status, "application/json", json::array({translations, detected}).dump()};
  }

  Answer IcibaBatch(const SeenRequest& r) {
    const std::string timestamp = FormField(r.target, "timestamp");
    const auto known = IcibaBatchSignatures().find(std::atoll(timestamp.c_str()));
    std::string signature = known == IcibaBatchSignatures().end() ? "" : known->second;
    if (signAnyTime) {
      static const char kHex[] = "0123456789abcdef";
      signature.clear();
      for (const char c :
           SharedCrypto()
               .Md5("/dictionary/fy/batch61000006" + timestamp + "7ece94d9f9c202b0d2ec557dg4r9bc")
               .value_or("")) {
        signature += kHex[static_cast<unsigned char>(c) >> 4];
        signature += kHex[c & 15];
      }
    }
    const bool signedRight = !signature.empty() && FormField(r.target, "signature") == signature &&
                             FormField(r.target, "client") == "6" &&
                             FormField(r.target, "key") == "1000006";
    if (!signedRight || r.contentType != "application/json")
      return {200, "application/json", R"({"code":0,"msg":"sign error","data":[]})"};
    const json request = json::parse(r.body, nullptr, false);
    if (request.is_discarded() || request.value("from", "") != "auto" ||
        request.value("to", "") != "auto")
      return {200, "application/json", R"({"code":0,"msg":"bad request","data":[]})"};
    json data = json::array();
    for (const json& text : request.at("textList"))
      data.push_back({{"out", answerPrefix + text.get<std::string>()}, {"from", "en"}});
    // The code as a string, as some of iciba's answers have it.
    return {status, "application/json", json({{"code", "1"}, {"data", data}}).dump()};
  }
};

}  // namespace talvo::testing
