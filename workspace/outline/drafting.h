#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "workspace/outline/followed_run.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/settings.h"

namespace realtime::tessaline {
struct DraftFinished;
struct DraftRequest;
struct Progress;
}  // namespace realtime::tessaline
namespace workspace::ai_settings {
struct DariVuzarSettings;
}  // namespace workspace::ai_settings

// Drafting pages from the scenes: the service reads the outline's scenes, writes the pages and
// saves them; the outline sends the request, follows the run on the drafting card and reports how
// it ended (pages written, scenes handed back for review, the service's failure or the channel's).
namespace workspace::outline::drafting {

inline constexpr std::string_view log_target = "workspace::outline::drafting";
inline constexpr std::string_view settings_unavailable = "Writing settings are unavailable. Open Voice & Style settings and retry loading.";
inline constexpr std::string_view recovered_text = "Your edits were kept. Generated text was saved in separate recovered drafts.";

extern progress_card::StepSet const steps;

// The settings part of a drafting request: the writer's dari-vuzar voice and the project's
// generation settings, each as the request names it.
struct DraftSettings {
    std::string base_style;
    std::string description;
    std::string dialogue;
    std::string interiority;
    std::string pacing;
    std::string show_vs_tell;
    std::optional<std::string> model;
    std::optional<std::string> custom_instructions;
    std::optional<settings::WordTarget> word_count;
    std::uint32_t page_count = 1;
    bool force_regenerate = false;
    bool operator==(DraftSettings const&) const = default;
};

DraftSettings draft_settings(ai_settings::DariVuzarSettings const& voice, settings::GenerationSettings const& generation);
realtime::tessaline::DraftRequest draft_request(std::string project_id, DraftSettings settings);

// The outcome line of a successful run, before its warnings.
std::string headline(realtime::tessaline::DraftFinished const& finished);

// The drafting run, followed on its card.
class Drafting : public progress_card::FollowedRun {
public:
    Drafting() : FollowedRun(steps) {}

    // A run starts as `run` says, with `message`: the one before, its card and its tick are dropped.
    void begin(progress_card::RunState run, std::string message);
    // Ends the run with `text` as its failure.
    void fail(std::string text) { end(progress_card::RunState{}, std::move(text)); }
    // The pages are written, as `message` says.
    void succeeded(std::string message);
    // The service handed the scenes back for review, as `message` says.
    void reviewing(std::string message) { end(progress_card::RunState{.progress = 50.0f}, std::move(message)); }
    void progressed(realtime::tessaline::Progress const& progress);
};

}  // namespace workspace::outline::drafting
