#pragma once

#include <optional>
#include <string>

#include "util/shared_string.h"

namespace workspace::vael {

// What the companion points at: a control by its target id, with the caption beside it.
struct Spotlight {
    std::string target;  // a companion target id
    util::SharedString caption;
    std::optional<util::SharedString> label;
};

}  // namespace workspace::vael
