#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "assist/host/assist_host.h"
#include "assist/host/host_request.h"
#include "assist/memory.h"
#include "assist/ratings/ratings.h"
#include "assist/scenes/scenes.h"
#include "realtime/realtime.h"
#include "vorn/base/entity_map.h"

namespace vorn {
class App;
}  // namespace vorn

namespace assist {

// What every assist feature of one open page holds: which page the editor shows, the realtime
// channel and the workspace's entities that assist code may read or update. The workspace builds
// one when it opens a page and the writing view hands copies to each feature; a copy takes new
// strong handles to the same entities.
struct Assistant {
    std::string project_id;
    std::string page_id;
    realtime::Realtime realtime;
    vorn::Entity<host::AssistHost> host;
    // The page's number within its project, sent with chat requests.
    std::uint32_t page_number = 0;
    // Weak: a page's features keep what they leave there only while the workspace lives.
    vorn::WeakEntity<AssistMemory> memory;
    vorn::Entity<ratings::ResultRatings> ratings;
    // The open page's outline scenes, read by the continuation at the caret; none where the
    // workspace gives none (tests of other features).
    std::optional<vorn::Entity<scenes::CaretScenes>> scenes;

    Assistant clone() const { return *this; }

    // Reports an AI edit the writer applied, as the host's `Record` request; an empty `text` put
    // nothing into the page and reports nothing.
    void record(host::AppliedKind kind, std::optional<std::string> model, std::string text, std::string replaced,
                vorn::App& app) const;
};

}  // namespace assist
