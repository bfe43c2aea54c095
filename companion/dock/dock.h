#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "companion/dock/placement.h"

// What the dock shows of its own and where it stands: what its place depends on, as the workspace
// last handed it over, and whether the workspace's menu slot holds the companion's menu; whether
// the figure is hidden, the field or the launcher with the follow-up under the caption, the line
// the companion says for a few seconds, the answer's hand-over to the chat panel and its copied
// mark.
namespace workspace::vael {

struct VaelTestView;
// The dock while it is not the message field (vael.h).
enum class LauncherState : std::uint8_t;

// A line the companion says of its own for a few seconds; dropping it cancels its clearing.
struct Said {
    util::SharedString text;
    std::optional<vorn::Task<void>> clearing;
    bool celebrates = false;
};

// The answer's hand-over to the chat panel.
struct Continuing {
    enum class State : std::uint8_t { Idle, Opening, Failed };
    State state = State::Idle;
    // The run whose hand-over failed.
    std::string run_id;
    // The hand-over under way while opening.
    std::optional<vorn::Task<void>> task;
};

}  // namespace workspace::vael

namespace workspace::vael::dock {

class Dock {
public:
    Dock();

    // ---- where it stands ----
    // What the dock's place depends on; none before the workspace handed it over.
    [[nodiscard]] std::optional<Surroundings> const& surroundings() const { return surroundings_; }
    void surround(Surroundings around) { surroundings_ = std::move(around); }
    // Whether the workspace's menu slot holds the companion's menu.
    [[nodiscard]] bool menu_shown() const { return menu_shown_; }
    void show_menu(bool shown) { menu_shown_ = shown; }

    // ---- the figure shown or hidden ----
    [[nodiscard]] bool hidden() const { return hidden_; }
    // Anything the companion says or shows brings the figure back.
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }

    // ---- the field, the launcher and the follow-up ----
    // Absent: the dock is the message field.
    [[nodiscard]] std::optional<LauncherState> const& launcher() const { return launcher_; }
    [[nodiscard]] bool follow_up_open() const { return follow_up_open_; }
    // The dock becomes the message field.
    void open_field() { launcher_.reset(); }
    // The launcher rests with the follow-up field open under the caption.
    void open_follow_up();
    // The launcher rests and the follow-up closes.
    void settle();
    // The follow-up closes; the launcher stays as it is.
    void close_follow_up() { follow_up_open_ = false; }
    // The pointer went over the launcher or left it; false (nothing changed) while the dock is
    // the field.
    bool hover(bool over);
    // The figure floats: an open field becomes the follow-up when it holds a draft, else it closes.
    void float_field(bool has_draft);

    // ---- what the companion says of its own ----
    [[nodiscard]] Said const* saying() const { return saying_ ? &*saying_ : nullptr; }
    // Says the line until its clearing ends; a line said before goes.
    void say(Said said) { saying_ = std::move(said); }
    // The line goes; true when one was said.
    bool stop_saying() { return std::exchange(saying_, std::nullopt).has_value(); }

    // ---- the answer carried on into the chat ----
    [[nodiscard]] Continuing const& continuing() const { return continuing_; }
    void continue_opening(vorn::Task<void> task) { continuing_ = Continuing{Continuing::State::Opening, {}, std::move(task)}; }
    void continued() { continuing_ = Continuing{}; }
    void continue_failed(std::string run_id) { continuing_ = Continuing{Continuing::State::Failed, std::move(run_id), std::nullopt}; }

    // ---- the copied answer ----
    [[nodiscard]] bool copied(std::string_view run_id) const { return copied_ == run_id; }
    // The run's answer was copied; the mark goes when `clearing` ends.
    void mark_copied(std::string run_id, vorn::Task<void> clearing);
    void clear_copied() { copied_.reset(); }

private:
    friend struct ::workspace::vael::VaelTestView;

    std::optional<Surroundings> surroundings_;
    bool menu_shown_ = false;
    bool hidden_ = false;
    bool follow_up_open_ = false;
    std::optional<LauncherState> launcher_;
    std::optional<Said> saying_;
    Continuing continuing_;
    // The run whose answer was copied in the last 2 s, and the task that forgets it.
    std::optional<std::string> copied_;
    std::optional<vorn::Task<void>> copied_clearing_;
};

}  // namespace workspace::vael::dock
