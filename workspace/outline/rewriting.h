#pragma once

#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "api/scenes.h"
#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "workspace/outline/scenes.h"

namespace realtime {
class RealtimeError;
}  // namespace realtime
namespace realtime::tessaline {
struct SceneBrief;
struct SceneResult;
}  // namespace realtime::tessaline
namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// Rewriting one scene with the AI: one at a time per outline, its result saved before the list
// shows it, its failure kept against the scene.
namespace workspace::outline::rewriting {

inline constexpr std::string_view log_target = "workspace::outline::rewriting";
inline constexpr std::string_view failed_text = "Failed to rewrite scene.";
inline constexpr std::string_view missing_context = "This scene is missing the context needed to rewrite it.";

// The rewrite under way, one at a time per outline, and the last one's failure, kept against its
// scene until the next rewrite starts.
class Rewrite {
public:
    // A rewrite of `key` starts, held by `task`; the failure of the one before is dropped.
    void start(scenes::SceneKey key, vorn::Task<void> task);
    // The rewrite ended.
    void finished() { running_.reset(); }
    // The rewrite of `key` could not run or failed with `text`.
    void failed(scenes::SceneKey key, util::SharedString text) { failure_ = Failure{std::move(key), std::move(text)}; }

    [[nodiscard]] bool running() const { return running_.has_value(); }
    [[nodiscard]] bool rewriting(scenes::SceneKey const& key) const { return running_ && running_->key == key; }
    [[nodiscard]] std::optional<std::string_view> failure_of(scenes::SceneKey const& key) const;

private:
    friend struct ::workspace::outline::OutlineTestView;

    struct Running {
        scenes::SceneKey key;
        vorn::Task<void> task;
    };
    struct Failure {
        scenes::SceneKey key;
        util::SharedString text;
    };
    std::optional<Running> running_;
    std::optional<Failure> failure_;
};

// The scene as a scene-generation request describes it.
realtime::tessaline::SceneBrief brief(scenes::OutlineScene const& scene);
// A failed realtime operation's text: the service's own message, else the error's text.
std::string realtime_message(realtime::RealtimeError const& error);

// The new title and description a rewrite's first planned scene gives: each trimmed, a blank one
// keeping the scene's text from before the rewrite; the failure text when both come back blank.
struct Rewritten {
    std::string title;
    std::string summary;
};
[[nodiscard]] std::expected<Rewritten, std::string> rewritten(realtime::tessaline::SceneResult const& result,
                                                scenes::OutlineScene const& before);

// The end of a rewrite: the scene as the service stored it, or why it failed.
using Outcome = std::variant<api::scenes::Scene, std::string>;

}  // namespace workspace::outline::rewriting
