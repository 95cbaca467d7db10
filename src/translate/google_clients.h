// Google's doors of the Android app (`client=at`) and of the dictionary extension on
// clients5.google.com: request makers and readers of their JSON answers, read as data.
#pragma once

#include <optional>
#include <string>

#include "platform/http.h"
#include "translate/endpoint.h"
#include "translate/line_doors.h"
#include "translate/lines.h"

namespace talvo {

// A GET with the text as the query's last field "q", or, when that URL would be too long for
// servers, a form POST of it to the same URL.
HttpExchange GetWithText(const std::string& url, const std::string& utf8Text);

// POST translate_a/single?client=at with dj=1 and a form body, as the app sends it.
HttpExchange AtRequest(const Endpoint& web, const std::string& utf8Text, GooglePair pair);
// The object answer (dj=1): the `trans` of its sentences joined; nothing when the answer is no
// such object (the nested array the other translate_a/single doors give is read by their
// reader).
std::optional<std::string> ReadAtObject(const std::string& utf8Answer);

// translate_a/t?client=dict-chrome-ex: a GET for one line, a form POST with one `q` a line
// for several.
std::optional<HttpExchange> Clients5Request(const Endpoint& host, const Lines& lines,
                                            GooglePair pair);
// One element per `q` sent ("译文", or ["译文","en"]); with one `q`, also the bare ["译文"] or
// ["译文","en"]. The whole text in its lines, or "" when the answer does not fit what was sent.
std::string ReadClients5(const Lines& lines, const std::string& utf8Answer);

}  // namespace talvo
