#pragma once

#include <string_view>

#include "api/vael/context.h"

namespace workspace::vael::guidance {

// The name a walkthrough of the capability goes by: a demonstration's title and the view guide
// mode asks the writer to open.
std::string_view title(api::vael::context::Capability capability);

// Whether the capability is taught on the open page's editor: guide mode points into it, and a
// compact page leaves no room to demonstrate it.
bool on_the_page(api::vael::context::Capability capability);

}  // namespace workspace::vael::guidance
