#include "translate/engine_table.h"

#include <algorithm>

#include "translate/engines.h"

namespace talvo {

namespace {

KeyedServices KeyedFrom(const EngineParts& parts) {
  return {parts.http, parts.crypto, parts.options, parts.endpoints.keyed};
}

constexpr EngineRow kEngines[] = {
    {"google", "谷歌翻译", 0, true,
     [](const EngineParts& p, const EngineChoice&) -> std::unique_ptr<Engine> {
       return std::make_unique<GoogleEngine>(p.endpoints.google, p.scripts, p.http, p.options);
     }},
    {"iciba", "有道翻译", 0, true,
     [](const EngineParts& p, const EngineChoice&) -> std::unique_ptr<Engine> {
       return std::make_unique<IcibaEngine>(p.endpoints.iciba, p.scripts, p.http, p.crypto,
                                            p.options);
     }},
    {"deepl",
     "DeepL",
     kFieldKey,
     false,
     [](const EngineParts& p, const EngineChoice& c) {
       return MakeDeepLEngine(c.settings, KeyedFrom(p));
     },
     "DeepL 密钥（Authentication Key）",
     "",
     {"TALVO_DEEPL_KEY"}},
    {"chat",
     "大模型翻译",
     kFieldKey | kFieldBaseUrl | kFieldModel | kFieldProvider,
     false,
     [](const EngineParts& p, const EngineChoice& c) {
       return MakeChatEngine(c.settings, KeyedFrom(p));
     },
     "API Key（本机模型可不填）",
     "",
     {"TALVO_CHAT_KEY", nullptr, "TALVO_CHAT_BASE_URL", "TALVO_CHAT_MODEL", "TALVO_CHAT_PROVIDER"}},
    {"baidu",
     "百度翻译",
     kFieldKey | kFieldSecret,
     false,
     [](const EngineParts& p, const EngineChoice& c) {
       return MakeBaiduEngine(c.settings, KeyedFrom(p));
     },
     "APP ID",
     "密钥",
     {"TALVO_BAIDU_APPID", "TALVO_BAIDU_KEY"}},
    {"youdao",
     "有道智云",
     kFieldKey | kFieldSecret,
     false,
     [](const EngineParts& p, const EngineChoice& c) {
       return MakeYoudaoEngine(c.settings, KeyedFrom(p));
     },
     "应用ID",
     "应用密钥",
     {"TALVO_YOUDAO_APPKEY", "TALVO_YOUDAO_SECRET"}},
};

}  // namespace

std::span<const EngineRow> EngineTable() {
  return kEngines;
}

const EngineRow* FindEngineRow(std::string_view id) {
  for (const EngineRow& row : kEngines)
    if (id == row.id) return &row;
  return nullptr;
}

std::vector<EngineChoice> CompleteChoices(std::vector<EngineChoice> saved) {
  std::vector<EngineChoice> choices;
  const auto has = [&](std::string_view id) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const EngineChoice& c) { return c.id == id; });
  };
  for (EngineChoice& choice : saved)
    if (FindEngineRow(choice.id) && !has(choice.id)) choices.push_back(std::move(choice));
  for (const EngineRow& row : kEngines)
    if (!has(row.id)) {
      EngineChoice choice;
      choice.id = row.id;
      choice.shown = saved.empty() && row.shownByDefault;
      choices.push_back(std::move(choice));
    }
  return choices;
}

Text HeadingOf(const EngineChoice& choice) {
  if (!choice.name.empty()) return choice.name;
  const EngineRow* row = FindEngineRow(choice.id);
  return row ? FromUtf8(row->heading) : FromUtf8(choice.id);
}

}  // namespace talvo
