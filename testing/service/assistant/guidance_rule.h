#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/vael/context.h"

// The companion's walkthroughs: a message beginning "show me" asks Vael to demonstrate a
// feature, "guide me" to guide the writer to it, and "continue" to take up the last one again.
// The feature is the capability whose title words the message holds most, the one named first
// in the message among those alike, then the first in the protocol's order; the message's words
// also give an export format and scope, a Rewrite option or
// menu, the profile's name ("my name") and what is renamed ("rename the project", else the page).
namespace standin::assistant {

struct GuidanceReply {
    api::vael::context::Guidance guidance;
    std::string sentence;
};

// `said` is the message lower-cased; `last` the guidance the companion sent last, if any.
std::optional<GuidanceReply> guidance_reply(std::string_view said, std::optional<api::vael::context::Guidance> const& last);

}  // namespace standin::assistant
