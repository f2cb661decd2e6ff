// The languages the program speaks to its user. Chinese is the program's own; the
// others are translations of its texts.
#pragma once

namespace text {

enum class Language { Chinese, English };

}  // namespace text
