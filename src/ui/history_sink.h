// Where the windows hand each translation they show, to be kept in the history. Record is
// called on the showing thread and must return at once.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace talvo {

enum class ShownFrom { Press = 0, Translator = 1 };

class HistorySink {
 public:
  virtual ~HistorySink() = default;
  // One engine's result for the text. `key` names the translation: the results recorded under
  // one key are one entry, in the order of their `place` (the popup's sections).
  virtual void Record(std::uint64_t key, ShownFrom from, const Text& source, const Text& heading,
                      const Text& result, int place) = 0;
  // A key no other translation of this run has.
  virtual std::uint64_t NewKey() = 0;
  // Puts the translation recorded under `key` into the word book (once it is written).
  virtual void AddToBook(std::uint64_t key) = 0;
};

}  // namespace talvo
