#pragma once

#include <optional>
#include <string>
#include <utility>

#include "companion/guidance/walkthrough.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The companion's walkthrough, the one started or paused: a caption shows only while it runs,
// a pause keeps what it pointed at for later, and a resumed one starts afresh from its step.
namespace workspace::vael::guidance {

class Walkthroughs {
public:
    // The walkthrough started or paused; none. A demonstration keeps its progress in it.
    [[nodiscard]] Walkthrough const* current() const { return walkthrough_ ? &*walkthrough_ : nullptr; }
    [[nodiscard]] Walkthrough* current() { return walkthrough_ ? &*walkthrough_ : nullptr; }
    [[nodiscard]] bool running() const { return walkthrough_ && walkthrough_->status == Status::running; }
    // Whether a key or a press in the companion's window is held back for it now.
    [[nodiscard]] bool holds() const { return walkthrough_ && walkthrough_->holds(); }
    // A new walkthrough replaces the one before, with its player.
    void begin(Walkthrough walkthrough) { walkthrough_ = std::move(walkthrough); }
    // Whether the paused walkthrough guides this capability, to be resumed rather than begun.
    [[nodiscard]] bool resumes(api::vael::context::Capability capability) const;
    // The paused walkthrough runs again and points at nothing it kept; guide mode looks afresh.
    void resume();
    // The running walkthrough stops where it is, its player with it, keeping what the companion
    // pointed at; false when none was running.
    bool pause(std::optional<Spotlight> pointed);
    // The walkthrough ends, its player with it; false when there was none.
    bool end() { return std::exchange(walkthrough_, std::nullopt).has_value(); }
    // A running demonstration's caption at its control.
    void present(std::string text, std::string target, Presented presented);
    // Guide mode's instruction and the control it points at.
    void instruct(std::string text, std::optional<std::string> target);
    // The demonstration plays from the step it got to; a player before is replaced.
    void play(vorn::Task<void> player);

private:
    friend struct ::workspace::vael::VaelTestView;

    std::optional<Walkthrough> walkthrough_;
};

}  // namespace workspace::vael::guidance
