// The chat model engine's ready choices and the small rules of its requests.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace talvo {

struct ChatProvider {
  const char* id;       // as saved
  const char* label;    // as the engines window lists it (UTF-8)
  const char* baseUrl;  // without "/chat/completions"
  const char* model;    // a model to start with
  bool needsKey;
};

std::span<const ChatProvider> ChatProviders();
const ChatProvider* FindChatProvider(std::string_view id);

// The chat completions address of a base URL; a full address pasted as the base is kept.
Text CompletionsUrl(Text base);

// Line breaks as the other engines' results have them ("\r\n").
std::string CrLf(const std::string& text);

}  // namespace talvo
