// The engines the user chose, made from the engine table and shared by the popup and the
// translator window; a new choice takes effect at the next press.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "translate/engine_table.h"
#include "ui/clipboard_flow.h"

namespace talvo {

class EngineSet {
 public:
  EngineSet(ScriptEngine& scripts, HttpClient& http, Crypto& crypto, Endpoints endpoints,
            std::vector<EngineChoice> choices = {});

  // Every engine of the table, in the user's order.
  std::vector<EngineChoice> Choices() const;
  void Choose(std::vector<EngineChoice> choices);
  // The shown engines' sections, in order, at most kMostSections.
  std::vector<FlowSection> Sections() const;
  // One engine as it is chosen now (shown or not), for a test of its settings; null for an
  // unknown id.
  std::shared_ptr<const Engine> Make(const EngineChoice& choice) const;

 private:
  std::shared_ptr<const Engine> EngineFor(const EngineChoice& choice) const;

  ScriptEngine& scripts_;
  HttpClient& http_;
  Crypto& crypto_;
  const Endpoints endpoints_;
  mutable std::mutex mutex_;
  std::vector<EngineChoice> choices_;
  // Made engines by id, kept while their settings stay (so is what they remember: the door
  // that answered last, whether the service is down).
  struct Made {
    KeyedSettings settings;
    std::shared_ptr<const Engine> engine;
  };
  mutable std::map<std::string, Made> made_;
};

}  // namespace talvo
