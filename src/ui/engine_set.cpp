#include "ui/engine_set.h"

namespace talvo {

namespace {

bool Same(const KeyedSettings& a, const KeyedSettings& b) {
  return a.key == b.key && a.secret == b.secret && a.baseUrl == b.baseUrl && a.model == b.model &&
         a.provider == b.provider;
}

}  // namespace

EngineSet::EngineSet(ScriptEngine& scripts, HttpClient& http, Crypto& crypto, Endpoints endpoints,
                     std::vector<EngineChoice> choices)
    : scripts_(scripts),
      http_(http),
      crypto_(crypto),
      endpoints_(std::move(endpoints)),
      choices_(CompleteChoices(std::move(choices))) {}

std::vector<EngineChoice> EngineSet::Choices() const {
  const std::lock_guard lock(mutex_);
  return choices_;
}

void EngineSet::Choose(std::vector<EngineChoice> choices) {
  const std::lock_guard lock(mutex_);
  choices_ = CompleteChoices(std::move(choices));
}

std::shared_ptr<const Engine> EngineSet::Make(const EngineChoice& choice) const {
  const EngineRow* row = FindEngineRow(choice.id);
  if (!row) return nullptr;
  const EngineParts parts{scripts_, http_, crypto_, endpoints_};
  return std::shared_ptr<const Engine>(row->make(parts, choice));
}

std::shared_ptr<const Engine> EngineSet::EngineFor(const EngineChoice& choice) const {
  auto found = made_.find(choice.id);
  if (found != made_.end() && Same(found->second.settings, choice.settings))
    return found->second.engine;
  std::shared_ptr<const Engine> engine = Make(choice);
  made_[choice.id] = {choice.settings, engine};
  return engine;
}

std::vector<FlowSection> EngineSet::Sections() const {
  const std::lock_guard lock(mutex_);
  std::vector<FlowSection> sections;
  for (const EngineChoice& choice : choices_) {
    if (!choice.shown || sections.size() == kMostSections) continue;
    std::shared_ptr<const Engine> engine = EngineFor(choice);
    if (!engine) continue;
    // The call holds its engine: a new choice made meanwhile does not pull it away.
    sections.push_back({HeadingOf(choice),
                        [engine](const Text& text, const StillWanted& wanted, const SoFar& soFar) {
                          return engine->Translate(text, wanted, soFar);
                        },
                        [engine] { return engine->Down(); }});
  }
  return sections;
}

}  // namespace talvo
