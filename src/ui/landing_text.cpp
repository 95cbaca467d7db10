#include "ui/landing_text.h"

#include <algorithm>

namespace talvo {

std::size_t MovedPlace(std::u16string_view before, std::u16string_view after, std::size_t at) {
  const std::size_t common = std::min(before.size(), after.size());
  std::size_t tail = 0;
  while (tail < common && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const std::size_t place = at >= before.size() - tail ? at + after.size() - before.size() : at;
  return std::min(place, after.size());
}

}  // namespace talvo
