#include "translate/keyed/chat_stream.h"

#include "translate/json_read.h"

namespace talvo {

namespace {

// The content less every <think>…</think> block; an unclosed one hides the rest.
std::string WithoutThinking(const std::string& content) {
  std::string visible;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = content.find("<think>", at);
    visible.append(content, at, open == std::string::npos ? std::string::npos : open - at);
    if (open == std::string::npos) break;
    const std::size_t close = content.find("</think>", open);
    if (close == std::string::npos) break;
    at = close + 8;
  }
  const std::size_t start = visible.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : visible.substr(start);
}

// The first choice of an answer or a chunk, or null (a usage chunk has none).
const Json* FirstChoice(const Json& value) {
  const Json* choices = JsonMember(value, "choices");
  return choices ? JsonAt(*choices, {0}) : nullptr;
}

// The content of a choice's `delta` (a chunk) or `message` (a whole answer); reasoning
// fields are never read.
std::string ContentOf(const Json& choice, const char* part) {
  const Json* member = JsonMember(choice, part);
  return member ? JsonText(*member, "content") : std::string();
}

// The error object's words and code, when the value is one.
bool ErrorOf(const Json& value, std::string& error, std::string& code) {
  const Json* found = JsonMember(value, "error");
  if (!found || found->is_null()) return false;
  if (found->is_string()) {
    error = found->get<std::string>();
    return true;
  }
  error = JsonText(*found, "message");
  code = JsonText(*found, "code");
  if (code.empty()) code = JsonText(*found, "type");
  if (error.empty()) error = code;
  return true;
}

}  // namespace

bool ChatStream::Feed(std::string_view bytes) {
  changed_ = false;
  pending_.append(bytes);
  std::size_t start = 0;
  for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(pending_.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TakeLine(line);
  }
  pending_.erase(0, start);
  return changed_;
}

void ChatStream::Finish() {
  if (!pending_.empty()) TakeLine(pending_);
  pending_.clear();
  Dispatch();
}

std::string ChatStream::Visible() const {
  return WithoutThinking(content_);
}

void ChatStream::TakeLine(std::string_view line) {
  if (line.empty()) {
    Dispatch();
    return;
  }
  if (line.front() == ':') return;           // a comment: the server's keep-alive while queued
  if (line.substr(0, 5) != "data:") return;  // event names, ids, retry times
  line.remove_prefix(5);
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (inData_) data_ += '\n';
  data_.append(line);
  inData_ = true;
}

void ChatStream::Dispatch() {
  if (!inData_) return;
  const std::string data = std::move(data_);
  data_.clear();
  inData_ = false;
  if (data == "[DONE]") {
    done_ = true;
    return;
  }
  const auto chunk = ParseJsonData(data);
  if (!chunk) return;
  if (ErrorOf(*chunk, error_, errorCode_)) {
    failed_ = true;
    return;
  }
  // A usage chunk has no choices; a reasoning model's chunks carry reasoning instead.
  const Json* choice = FirstChoice(*chunk);
  const std::string piece = choice ? ContentOf(*choice, "delta") : std::string();
  if (piece.empty()) return;
  const std::string before = Visible();
  content_ += piece;
  changed_ = changed_ || Visible() != before;
}

bool ReadChatAnswer(const std::string& body, std::string& content, std::string& error,
                    std::string& errorCode) {
  // Some servers send blank lines before a JSON answer while they work.
  const std::size_t start = body.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || body[start] != '{') return false;
  const auto json = ParseJsonData(std::string_view(body).substr(start));
  if (!json || !json->is_object()) return false;
  if (ErrorOf(*json, error, errorCode)) return true;
  const Json* choice = FirstChoice(*json);
  if (!choice) return false;
  content = WithoutThinking(ContentOf(*choice, "message"));
  return true;
}

}  // namespace talvo
