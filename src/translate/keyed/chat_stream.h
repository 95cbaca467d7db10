// A chat model's answer as it comes: server-sent events of completion chunks, or one JSON
// answer from a server that does not stream. Reasoning is never part of the text: neither
// the reasoning fields nor a <think>…</think> block inside the content.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

class ChatStream {
 public:
  // Takes the next bytes of the answer, in pieces of any size; true when the visible text
  // changed.
  bool Feed(std::string_view bytes);
  // The end of the answer: an event left without its blank line still counts.
  void Finish();
  // The translation so far: the content less any reasoning block, without leading space.
  std::string Visible() const;
  bool Done() const { return done_; }
  // An error the server sent inside the stream (its message, else its type or code).
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const std::string& ErrorCode() const { return errorCode_; }

 private:
  void TakeLine(std::string_view line);
  void Dispatch();

  std::string pending_;  // bytes after the last complete line
  std::string data_;     // the event's data lines so far
  bool inData_ = false;
  std::string content_;
  bool done_ = false, failed_ = false;
  std::string error_, errorCode_;
  bool changed_ = false;
};

// The text of a whole answer that is one JSON object (a server that ignored "stream", or an
// error): the content less reasoning, or the error. False when it is neither.
bool ReadChatAnswer(const std::string& body, std::string& content, std::string& error,
                    std::string& errorCode);

}  // namespace talvo
