// Any OpenAI-compatible chat model: one fixed instruction, the units as lines, the answer
// streamed into the section as it comes, thinking switched off where the provider has a switch.
#include "translate/keyed/chat.h"

#include <memory>

#include "translate/json_read.h"
#include "translate/keyed/chat_stream.h"
#include "translate/keyed/keyed_engine.h"

namespace talvo {

namespace {

constexpr char kInstruction[] =
    "You are a translation engine. Translate the user's text into %s. Output only the "
    "translation: no notes, no explanations, no quotation marks around it. Keep the line "
    "breaks: each line of the text is one line of the translation.";

// The ready choices: where each provider is, a model to start with, and what its requests
// need besides the common fields.
constexpr ChatProvider kProviders[] = {
    {"deepseek", "DeepSeek", "https://api.deepseek.com", "deepseek-v4-flash", true},
    {"qwen", "通义千问 Qwen", "https://dashscope.aliyuncs.com/compatible-mode/v1", "qwen-plus",
     true},
    {"kimi", "Kimi", "https://api.moonshot.cn/v1", "kimi-k2.6", true},
    {"glm", "智谱 GLM", "https://open.bigmodel.cn/api/paas/v4", "glm-4-flash", true},
    {"openai", "OpenAI", "https://api.openai.com/v1", "gpt-4o-mini", true},
    {"ollama", "Ollama（本机）", "http://localhost:11434/v1", "qwen3:8b", false},
    {"other", "其他", "", "", true},
};

Refusal RefusalOf(int status, const std::string& code, const std::string& message) {
  const auto has = [&](const char* words) {
    return code.find(words) != std::string::npos || message.find(words) != std::string::npos;
  };
  if (has("insufficient_quota") || has("Insufficient Balance") || has("Arrearage") ||
      code == "1113" || has("余额") || has("欠费"))
    return Refusal::QuotaUsed;
  if (has("context_length") || has("too long") || has("maximum context")) return Refusal::TooLong;
  if (status == 404 || has("model_not_found") || (has("model") && has("not found")) ||
      has("does not exist"))
    return Refusal::ModelUnknown;
  if (status == 401 || status == 403 || code == "1002" || code == "1003")
    return Refusal::KeyRefused;
  if (status == 402) return Refusal::QuotaUsed;
  if (status == 429 || has("rate_limit")) return Refusal::TooManyRequests;
  return Refusal::Other;
}

class ChatEngine final : public KeyedEngine {
 public:
  ChatEngine(KeyedSettings settings, KeyedServices services)
      : KeyedEngine(std::move(settings), std::move(services)),
        provider_(FindChatProvider(settings_.provider)) {}

  std::optional<HttpExchange> Request(const KeyedCall& call) const override {
    const Text url = CompletionsUrl(BaseUrl());
    if (!settings_.key.empty() && !KeySafeFor(url)) {
      call.Refuse(Refusal::KeyNotSafe);
      return std::nullopt;
    }
    char instruction[sizeof kInstruction + 32];
    std::snprintf(instruction, sizeof instruction, kInstruction,
                  call.chinese ? "English" : "Simplified Chinese");
    Json body = {{"model", ToUtf8(Model())},
                 {"stream", true},
                 {"messages",
                  {{{"role", "system"}, {"content", instruction}},
                   {{"role", "user"}, {"content", ToUtf8(call.text)}}}}};
    const std::string id = provider_ ? provider_->id : "other";
    // Low and steady; OpenAI's newer models and Kimi's take only their own temperature.
    if (id != "openai" && id != "kimi") body["temperature"] = 0.3;
    if (id == "deepseek" || id == "kimi" || id == "glm")
      body["thinking"] = {{"type", "disabled"}};
    else if (id == "qwen")
      body["enable_thinking"] = false;
    else if (id == "ollama")
      body["reasoning_effort"] = "none";
    HttpExchange request;
    request.url = url;
    request.body = body.dump(-1, ' ', true, Json::error_handler_t::replace);
    request.contentType = "application/json";
    request.headers.push_back({"Accept", "text/event-stream"});
    if (!settings_.key.empty())
      request.headers.push_back({"Authorization", "Bearer " + ToUtf8(settings_.key)});
    // The section fills in as the answer comes.
    if (call.soFar && *call.soFar) {
      auto stream = std::make_shared<ChatStream>();
      request.received = [stream, soFar = call.soFar](std::string_view bytes) {
        if (stream->Feed(bytes)) (*soFar)(FromUtf8(CrLf(stream->Visible())));
      };
    }
    return request;
  }

  std::string Read(const KeyedCall& call, int status, const std::string& body) const override {
    std::string content, error, code;
    bool answered = ReadChatAnswer(body, content, error, code);
    if (!answered) {
      ChatStream stream;
      stream.Feed(body);
      stream.Finish();
      answered = stream.Failed() || stream.Done() || !stream.Visible().empty();
      content = stream.Visible();
      error = stream.Error();
      code = stream.ErrorCode();
    }
    if (!error.empty() || status != 200) {
      if (error.empty()) error = "HTTP " + std::to_string(status);
      call.Refuse(RefusalOf(status, code, error), error);
      return {};
    }
    if (!answered) return {};
    const std::size_t end = content.find_last_not_of(" \t\r\n");
    return CrLf(content.substr(0, end == std::string::npos ? 0 : end + 1));
  }

 protected:
  bool Complete() const override {
    if (BaseUrl().empty() || Model().empty()) return false;
    // A local server needs no key; any other does.
    return !settings_.key.empty() || (KeySafeFor(BaseUrl()) && BaseUrl().rfind("http://", 0) == 0);
  }
  const char* DoorName() const override { return "chat"; }

 private:
  Text BaseUrl() const {
    if (!settings_.baseUrl.empty()) return settings_.baseUrl;
    return provider_ ? Text(provider_->baseUrl) : Text();
  }
  Text Model() const {
    if (!settings_.model.empty()) return settings_.model;
    return provider_ ? Text(provider_->model) : Text();
  }

  const ChatProvider* provider_;
};

}  // namespace

std::span<const ChatProvider> ChatProviders() {
  return kProviders;
}

const ChatProvider* FindChatProvider(std::string_view id) {
  for (const ChatProvider& provider : kProviders)
    if (id == provider.id) return &provider;
  return nullptr;
}

Text CompletionsUrl(Text base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  // A pasted full address is taken as it is.
  constexpr std::string_view kPath = "/chat/completions";
  if (base.size() >= kPath.size() &&
      base.compare(base.size() - kPath.size(), kPath.size(), kPath) == 0)
    return base;
  return base + std::string(kPath);
}

std::string CrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::unique_ptr<Engine> MakeChatEngine(KeyedSettings settings, KeyedServices services) {
  return std::make_unique<ChatEngine>(std::move(settings), std::move(services));
}

}  // namespace talvo
