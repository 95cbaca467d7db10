// A result that lands changes one section of the result box's text: where a place in the old
// text (a selection's end, the caret) stands in the new one.
#pragma once

#include <cstddef>
#include <string_view>

namespace talvo {

// Offsets in UTF-16 units, as the text boxes count them. A place in the unchanged text after the
// landing section moves by the change in length; one before it stays; both stay in the text.
std::size_t MovedPlace(std::u16string_view before, std::u16string_view after, std::size_t at);

}  // namespace talvo
