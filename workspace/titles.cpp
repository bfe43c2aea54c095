// A title as the workspace shows it.

#include "workspace/titles.h"

#include "util/utf8.h"

namespace workspace {

util::SharedString shown_title(std::string_view title)
{
    auto const trimmed = util::utf8::trim_white_space(title);
    return util::SharedString(trimmed.empty() ? std::string_view("Untitled") : trimmed);
}

}  // namespace workspace
