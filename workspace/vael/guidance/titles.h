#pragma once

#include <string_view>

#include "api/vael/context.h"

namespace workspace::vael::guidance {

// The name a walkthrough of the capability goes by: a demonstration's title and the view guide
// mode asks the writer to open.
std::string_view title(api::vael::context::Capability capability);

}  // namespace workspace::vael::guidance
