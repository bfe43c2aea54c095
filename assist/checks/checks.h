#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assist/assistant.h"
#include "assist/checks/catalog.h"
#include "assist/checks/fixes/rewrite.h"
#include "assist/checks/issues.h"
#include "assist/checks/kept.h"
#include "assist/checks/outcomes.h"
#include "assist/checks/sweep.h"
#include "editor/editor.h"
#include "realtime/checks/decode.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

// The editorial checks of one page editor: runs of the checks over the realtime channel, the
// issues they found marked in the page, their fixes, and what the page leaves in the assist memory
// when it closes.
namespace assist::checks {

inline constexpr char const* target = "assist::checks";
inline constexpr char const* fixes_target = "assist::checks::fixes";

inline constexpr std::string_view empty_page_notice = "Add some text before running Checks.";
inline constexpr std::string_view changed_notice =
    "The document changed before the analysis arrived. Results were not applied. Run Checks again for the current draft.";
inline constexpr std::string_view out_of_date = "This issue is out of date. Run Checks again.";
inline constexpr std::string_view timed_out = "Timed out while generating a rewrite";
// A rewrite answers within this time or not at all.
inline constexpr std::chrono::seconds rewrite_time_limit{120};

// The writer's text for a run that ended with `error`.
std::string failure_message(realtime::RealtimeError const& error);
// The writer's text for a rewrite that ended with `error`.
std::string rewrite_failure_message(realtime::RealtimeError const& error);

// The analysis under way.
struct Running {
    std::string operation_id;
    std::vector<catalog::Check> checks;
    // The page's text exactly as sent: events for another text are not applied.
    std::string text;
    std::optional<sweep::Sweep> sweep;
    vorn::Task<void> task;
};

// How one rewrite request ended.
namespace rewritten {
struct Fixed {
    std::string suggested_fix;
    // The fix operation's id: the key its rating is kept under.
    std::string result_id;
};
struct TimedOut {};
}  // namespace rewritten
using Rewritten = std::variant<rewritten::Fixed, realtime::RealtimeError, rewritten::TimedOut>;

class Checks {
public:
    // Built inside the creation of its entity, over the page's editor: takes back what the page
    // left in the assist memory and resumes its analysis when the page is as it was.
    static Checks create(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Context<Checks>& cx);

    // ---- runs ----
    // Runs `checks` (re-attaching to `resume` when given); nothing while a run is under way.
    void start(std::vector<catalog::Check> checks, std::optional<std::string> resume, vorn::Context<Checks>& cx);
    void refresh(vorn::Context<Checks>& cx);
    // The part of the page still unsettled, for the editor's scan.
    void received(std::vector<document::Range> ranges, vorn::Context<Checks>& cx);
    void complete(realtime::checks::ChecksComplete complete, vorn::Context<Checks>& cx);
    void fail(util::SharedString message, vorn::Context<Checks>& cx);
    // Shows or hides the panel, and with it the marks in the page.
    void set_open(bool open, vorn::Context<Checks>& cx);
    // Leaves the page's issues, rewrites and any analysis under way in the assist memory.
    void keep(vorn::App& app);
    // One event of the run, as the run task reads it.
    void apply(std::expected<realtime::checks::ChecksEvent, realtime::RealtimeError> event, vorn::Context<Checks>& cx);

    // ---- issues ----
    void rewrite(std::uint64_t number, vorn::Context<Checks>& cx);
    void rewritten(std::uint64_t number, Rewritten result, vorn::Context<Checks>& cx);
    void accept(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx);
    void dismiss(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx);
    void focus_page(vorn::Window& window, vorn::App& app);
    // A press at the window point lands on an issue's mark.
    bool presses_issue(vorn::Point<vorn::Pixels> point, vorn::App& app) const;
    void release_issue(vorn::App& app);

    // ---- what the views read ----
    issues::Issues const& issues() const { return issues_; }
    std::vector<outcomes::Outcome> const& outcomes() const { return outcomes_; }
    std::optional<Running> const& running() const { return running_; }
    std::optional<util::SharedString> const& notice() const { return notice_; }
    // The page's text as the current results read it; empty while none are current.
    std::string const& text() const { return text_; }
    std::map<std::uint64_t, fixes::IssueRewrite> const& rewrites() const { return rewrites_; }
    bool open() const { return open_; }
    bool current() const { return current_; }
    bool review_requested() const { return review_requested_; }
    // The card consumes the review request as it draws.
    bool take_review_request() { return std::exchange(review_requested_, false); }
    Assistant const& assistant() const { return assistant_; }
    vorn::FocusHandle const& toolbar_focus() const { return toolbar_focus_; }
    vorn::FocusHandle const& card_focus() const { return card_focus_; }
    std::optional<unsigned> score() const;

    // ---- views ----
    // The toolbar beside the page, with the panel to its left while it is open.
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Checks>& cx);
    // The card of the open issue with the number; an empty element when none is open.
    vorn::AnyElement render_issue(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx);

private:
    Checks(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::FocusHandle toolbar_focus,
           vorn::FocusHandle card_focus);

    void edited(vorn::Context<Checks>& cx);
    vorn::AnyElement render_panel(vorn::Window& window, vorn::Context<Checks>& cx);
    vorn::AnyElement render_check(catalog::Check check, vorn::Context<Checks>& cx);
    std::optional<vorn::AnyElement> render_rating(fixes::IssueRewrite const& rewrite, vorn::Window& window, vorn::Context<Checks>& cx);
    void prune_rewrites();
    void restore(KeptChecks kept, document::Document const& document);

    Assistant assistant_;
    issues::Issues issues_;
    std::vector<outcomes::Outcome> outcomes_;
    std::string text_;
    std::optional<Running> running_;
    vorn::FocusHandle toolbar_focus_;
    vorn::FocusHandle card_focus_;
    std::optional<util::SharedString> notice_;
    vorn::WeakEntity<editor::Editor> editor_;
    std::map<std::uint64_t, fixes::IssueRewrite> rewrites_;
    bool open_ = false;
    bool review_requested_ = false;
    bool current_ = false;
    // The analysis kept from the last visit, started once the entity exists.
    std::optional<KeptAnalysis> resuming_;
    vorn::Subscription editor_events_;
};

}  // namespace assist::checks
