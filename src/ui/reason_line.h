// Why an engine gave no translation, in the words the windows show.
#pragma once

#include "platform/text.h"
#include "translate/translation.h"

namespace talvo {

// One line saying why an engine gave no result; empty when it gave one, or said nothing.
Text ReasonLine(const Translation& translation);

}  // namespace talvo
