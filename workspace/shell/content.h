#pragma once

// What fills the window under the overlays: a view that stands without the frame, the screen of a
// project or page that failed to open, or the frame with its sidebar. The root view asks this
// every frame from the workspace's state.

#include <cstdint>
#include <optional>

#include "workspace/unopened/unopened.h"

namespace workspace::shell {

enum class Content : std::uint8_t { WritingRecord, RecoveringPage, ProjectUnopened, PageUnopened, Frame };

struct ContentFacts {
    // The place is the writing record and its view exists.
    bool writing_record = false;
    // The place is a page whose writing view exists and shows its recovery state.
    bool recovering_page = false;
    // The project or page the place opens, if it opens one.
    std::optional<unopened::Opening> opening;
    unopened::Unopened const* unopened = nullptr;
};

// The first that holds wins: the record, the recovering page, a matching unopened screen (one that
// does not match is left as it is, not cleared), else the frame.
Content choose_content(ContentFacts const& facts);

}  // namespace workspace::shell
