// Prompt buttons made from their text.

#include "vorn/platform/prompt.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

// Only `text` is lowered, so `word` must be passed in lower case. The casts matter because tolower
// is undefined for a negative char.
bool equals_ignoring_case(std::string_view text, std::string_view word)
{
    return std::ranges::equal(text, word, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
}

}  // namespace

PromptButton PromptButton::from_text(util::SharedString text)
{
    // The whole text must match: "oK" gives the standard button, while "okay" or "ok " falls
    // through and keeps its own text as the label.
    if (equals_ignoring_case(text.view(), "ok")) {
        return {Kind::Ok, util::SharedString("OK")};
    }
    if (equals_ignoring_case(text.view(), "cancel")) {
        return {Kind::Cancel, util::SharedString("Cancel")};
    }
    return {Kind::Other, std::move(text)};
}

}  // namespace vorn
