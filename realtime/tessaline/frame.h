#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/json_record.h"
#include "realtime/error.h"

// The frames of drafting ("dari vuzaring") and of scene planning, which share one format, and what
// each family makes of them.
namespace realtime::tessaline {

struct PlannedScene {
    std::optional<std::string> id;
    std::optional<std::string> page_id;
    std::optional<std::uint32_t> page_number;
    std::optional<std::uint32_t> scene_index;
    std::optional<std::string> scene_number;
    std::uint32_t sort_order = 0;
    std::string title;
    std::string summary;
    std::optional<std::string> description;
    std::vector<std::string> characters;
    bool operator==(PlannedScene const&) const = default;
};

struct Editable {
    std::vector<PlannedScene> scenes;
    bool operator==(Editable const&) const = default;
};

// What a run hands back when it stops for the writer.
struct Pause {
    std::optional<std::string> message;
    std::optional<Editable> editable;
    bool operator==(Pause const&) const = default;
};

struct DraftSummary {
    std::optional<std::uint32_t> successful_pages;
    std::optional<std::uint64_t> total_word_count;
    bool operator==(DraftSummary const&) const = default;
};

// The progress record, whose keys stand at the top level of the frame; passed on unchanged.
struct Progress {
    std::optional<std::string> step;
    std::optional<std::string> message;
    std::optional<float> progress;
    std::optional<std::string> workflow_stage;
    std::optional<std::string> stage_status;
    std::optional<std::string> task_type;
    bool operator==(Progress const&) const = default;
};

// One frame of either family.
struct Frame {
    std::string type;
    std::optional<std::vector<PlannedScene>> scenes;
    std::optional<Pause> pause;
    std::optional<DraftSummary> summary;
    std::optional<bool> success;  // true, false or not given
    bool awaiting_user_input = false;
    std::optional<std::string> error;
    std::optional<util::json::JsonText> warnings_json;  // "warnings" as it came, read by `warnings`
    std::optional<std::uint32_t> recovered_pages;
    Progress progress;

    // The frame's notices: none, its non-blank texts as they came, or the one could-not-be-read
    // notice when "warnings" is anything else.
    std::vector<std::string> warnings() const;
};

inline constexpr std::string_view review_default_message = "Please review and edit scenes before continuing";
inline constexpr std::string_view unconfirmed_message =
    "The generation result could not be confirmed. Refresh your pages before trying again.";
inline constexpr std::string_view unreadable_notices = "Additional generation notices could not be read. Review the saved pages.";

struct DraftReview {
    std::vector<PlannedScene> scenes;
    std::string message;
    std::vector<std::string> warnings;
    bool operator==(DraftReview const&) const = default;
};
struct DraftFinished {
    bool succeeded = false;
    std::optional<std::string> message;
    std::optional<std::string> error;
    std::vector<std::string> warnings;
    std::optional<DraftSummary> summary;
    std::uint32_t recovered_pages = 0;
    bool operator==(DraftFinished const&) const = default;
};
struct Other {
    bool operator==(Other const&) const = default;
};
using DraftEvent = std::variant<Progress, DraftReview, DraftFinished, Other>;

struct SceneReview {
    std::vector<PlannedScene> scenes;
    std::optional<std::string> message;
    bool operator==(SceneReview const&) const = default;
};
struct SceneResult {
    std::vector<PlannedScene> scenes;
    std::vector<std::string> warnings;
    std::optional<std::string> error;
    std::optional<std::string> message;
    bool succeeded = false;
    bool awaiting_user_input = false;
    bool operator==(SceneResult const&) const = default;
};
using SceneEvent = std::variant<Progress, SceneReview, SceneResult, Other>;

// The frame, the service's error (a frame of type "error"), or (logged) the unreadable-frame error.
[[nodiscard]] std::expected<Frame, RealtimeError> read_frame(std::string_view text);
DraftEvent draft_event(Frame frame);
SceneEvent scene_event(Frame frame);

}  // namespace realtime::tessaline
