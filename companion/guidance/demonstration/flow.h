#pragma once

// The demonstration engine: the handle every recipe step drives. It reads the window through its
// targets, presents captions, presses controls with synthetic clicks where the writer would click,
// selects text the way a writer drags, and navigates through the workspace. Every act ends in
// success or in one sentence for the writer, which ends the demonstration.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/vael/command.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "companion/guidance/demonstration/act.h"
#include "companion/guidance/demonstration/scene.h"
#include "companion/guidance/glance.h"

namespace workspace::vael {
class Host;
class Vael;
}  // namespace workspace::vael

namespace workspace::vael::guidance::demonstration {

// Why a demonstration stopped: a sentence for the writer.
using Refusal = util::SharedString;
template <typename T = void>
using Outcome = std::expected<T, Refusal>;
using Acted = vorn::Task<Outcome<>>;

namespace sentences {
inline constexpr std::string_view changed = "The page or writing changed. Start a new walkthrough when you\u2019re ready.";
inline constexpr std::string_view unavailable =
    "That control isn\u2019t available yet. Open the feature, then ask me to show it again.";
inline constexpr std::string_view unreached = "The cursor couldn\u2019t reach that control. Resume when it\u2019s visible.";
inline constexpr std::string_view drag_lost =
    "Your selection changed during the demonstration. Start again when you\u2019re ready.";
inline constexpr std::string_view no_editor = "Open the manuscript editor before continuing.";
inline constexpr std::string_view closed = "The window closed during the walkthrough.";
inline constexpr std::string_view selection_changed = "Your selection changed. Resume when you\u2019re ready to continue.";
inline constexpr std::string_view not_allowed = "That control is not available to walkthroughs.";
inline constexpr std::string_view no_option = "That Rewrite option is not available to walkthroughs.";
inline constexpr std::string_view not_suggestion = "That control is not a Caret suggestion.";
}  // namespace sentences

inline constexpr std::string_view log_target = "workspace::vael::guidance::demonstration";

// How a caption is shown: another title than the demonstration's, a passage of the page to mark.
struct Shown {
    std::optional<util::SharedString> title;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> passage;
    bool highlight = false;

    static Shown titled(util::SharedString title) { return Shown{.title = std::move(title)}; }
};

// The selection of the open page, from and to.
using Selection = std::pair<std::uint32_t, std::uint32_t>;

class Flow {
public:
    Flow(vorn::WeakEntity<Vael> vael, std::shared_ptr<Host> host, vorn::AsyncWindowContext window)
        : vael_(std::move(vael)), host_(std::move(host)), window_(std::move(window))
    {
    }

    // ---- looking (flow.cpp) ----
    // A look at the window, refused when the place is not the demonstration's any more.
    [[nodiscard]] Outcome<instructions::Glance> glance() const;
    [[nodiscard]] Outcome<bool> has(std::string_view id) const;
    [[nodiscard]] Outcome<std::optional<std::string>> label(std::string_view id) const;
    [[nodiscard]] Outcome<bool> in_page() const;
    bool in_project() const;
    bool requested() const;

    // ---- waiting and captions (flow.cpp) ----
    Acted wait(vorn::Duration limit, Refusal refusal, std::function<bool(instructions::Glance const&)> test) const;
    Acted ready(std::string id) const;
    Acted arrive() const;
    Acted show(util::SharedString target, util::SharedString caption) const;
    Acted show_as(Shown shown, util::SharedString target, util::SharedString caption) const;

    // ---- presses (press/press.cpp) ----
    Acted press(std::string id, Wanted wanted, std::optional<Selection> kept) const;
    Acted press_resting(std::string id, Selection kept) const;
    Acted open_rewrite_menu(RewriteMenu menu) const;
    // Scrolls a control drawn outside the window into it, as the writer would with the wheel.
    Acted reveal(std::string id) const;
    // One synthetic click inside one window update; `restore` is where the mouse goes back to.
    [[nodiscard]] Outcome<> click(std::string_view id, Wanted wanted, std::optional<vorn::Point<vorn::Pixels>> restore) const;

    // ---- the open page (page/page.cpp) ----
    [[nodiscard]] Outcome<vorn::Entity<editor::Editor>> editor() const;
    std::optional<api::vael::context::Document> document() const;
    [[nodiscard]] Outcome<Selection> selection() const;
    [[nodiscard]] Outcome<Marking> show_text(std::uint32_t from, std::uint32_t to, bool highlight) const;
    Acted select(std::uint32_t from, std::uint32_t to, bool animated) const;

    // ---- acts (act.cpp) ----
    Acted act(Act act) const;
    // The act, unless this demonstration made its one request already.
    Acted request(Act act) const;
    Acted go(api::vael::command::Destination destination, std::optional<std::string> section) const;
    // The place the demonstration went to becomes the one it expects.
    [[nodiscard]] Outcome<> expect_as_now() const;

    vorn::WeakEntity<Vael> const& vael() const { return vael_; }
    Host& host() const { return *host_; }
    vorn::AsyncWindowContext const& window() const { return window_; }

    // The demonstration's title, the default of every caption; set by the player.
    util::SharedString title;
    // The recipe step under way, from 1, and how many there are.
    std::uint64_t step = 0;
    std::uint64_t steps = 0;

private:
    vorn::WeakEntity<Vael> vael_;
    std::shared_ptr<Host> host_;
    vorn::AsyncWindowContext window_;
};

// A refusal of one of the sentences above.
Refusal say(std::string_view sentence);
// The refusal of every operation that finds the window, the application or the companion gone.
Refusal stopped(std::string_view cause);

// How long the writer is given to read a caption: 200 ms a word, from 2.4 s to 6 s.
vorn::Duration reading_time(std::string_view caption);

}  // namespace workspace::vael::guidance::demonstration
