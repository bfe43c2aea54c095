#pragma once

// The card a rewrite opens under the selected passage: it asks the service for versions of the
// passage, shows each with the words it added marked, and lets the writer switch between them,
// regenerate one, ask for more, refine one, delete one or apply one to the page. The editor owns
// the card through the passage it holds for it; releasing the passage drops the card and cancels
// its request.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assist/assistant.h"
#include "assist/result_card/follow_up.h"
#include "assist/rewrite/rewrite.h"
#include "editor/editor.h"
#include "realtime/text_generation/requests.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/elements/scroll_handle.h"

namespace vorn {
class Window;
}  // namespace vorn

namespace assist::rewrite::card {

// What the writer asked for: a ready-made option (Change POV and Change Tense with a target), or
// an instruction typed in the Instruct composer.
namespace asks {
struct Preset {
    Rewrite rewrite = Rewrite::Tighten;
    std::optional<Target> target;
};
struct Instruction {
    std::string text;
};
}  // namespace asks

using RewriteAsk = std::variant<asks::Preset, asks::Instruction>;

struct Version {
    std::string text;
    // Notices the service attached; may be empty.
    std::vector<std::string> warnings;
    // As the service counts it.
    std::uint32_t number = 0;

    bool operator==(Version const&) const = default;
};

// What a request is for: the first versions, one version regenerated or refined in place, or
// more versions.
namespace kinds {
struct Fresh {
    bool operator==(Fresh const&) const = default;
};
// The version at `index`.
struct Version {
    std::size_t index = 0;
    bool operator==(Version const&) const = default;
};
struct More {
    bool operator==(More const&) const = default;
};
}  // namespace kinds

using GenerationKind = std::variant<kinds::Fresh, kinds::Version, kinds::More>;

// The request for `kind` of the card's passage: `num_versions` from `start_version`, avoiding the
// texts of the versions it already has (not the one a refinement rewrites).
realtime::text_generation::RewriteRequest request_for(std::string const& text, RewriteAsk const& ask,
                                                      std::vector<Version> const& versions, GenerationKind const& kind,
                                                      std::uint32_t num_versions, std::uint32_t start_version,
                                                      std::optional<std::string> const& refinement,
                                                      std::optional<util::SharedString> const& model,
                                                      Assistant const& assistant);

// What "Add versions" asks for with these versions: how many (one or two) and the first number;
// none when the card cannot take more (three versions, or numbers past four).
struct MoreVersions {
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    bool operator==(MoreVersions const&) const = default;
};
std::optional<MoreVersions> more_versions(std::vector<Version> const& versions);

// A version that arrived for a request of `kind`: it replaces the version it is for (the one
// rewritten in place, or the one of its number) or joins the list; the index to select, none when
// it was dropped.
std::optional<std::size_t> take_version(std::vector<Version>& versions, GenerationKind const& kind, Version version);

class RewriteCard {
public:
    // Opens a card under the editor's selection and asks for its first version. An unreadable
    // selection opens nothing (logged); a blank one opens nothing. The editor holds the only
    // strong handle; the weak one returned lets a caller find the card while it lives.
    static std::optional<vorn::WeakEntity<RewriteCard>> start(vorn::Entity<editor::Editor> const& editor, Assistant assistant,
                                                              RewriteAsk ask, std::optional<util::SharedString> model,
                                                              vorn::Window& window, vorn::App& app);

    // Starts a request, replacing (and so cancelling) any under way.
    void generate(GenerationKind kind, std::uint32_t num_versions, std::uint32_t start_version,
                  std::optional<std::string> refinement, vorn::Context<RewriteCard>& cx);
    void select(std::size_t index, vorn::Context<RewriteCard>& cx);
    void regenerate(vorn::Context<RewriteCard>& cx);
    void add_versions(vorn::Context<RewriteCard>& cx);
    void delete_selected(vorn::Context<RewriteCard>& cx);
    // Puts the selected version in the page in the passage's place, records the edit and lets the
    // card go; a version the page refuses keeps the card, which says so.
    void apply(vorn::Window& window, vorn::Context<RewriteCard>& cx);
    void toggle_collapsed(vorn::Context<RewriteCard>& cx);
    // Releases the held passage, which drops the card.
    void close(vorn::Context<RewriteCard>& cx);

    // A version of the request under way arrived.
    void version_arrived(Version version, vorn::Context<RewriteCard>& cx);
    // The request under way failed; it goes on.
    void request_failed(realtime::RealtimeError const& error, vorn::Context<RewriteCard>& cx);
    // The stream of a request of `kind` ended; `gave_nothing` when it brought neither a version
    // nor an error.
    void request_ended(GenerationKind const& kind, bool gave_nothing, vorn::Context<RewriteCard>& cx);

    std::vector<Version> const& versions() const { return versions_; }
    std::size_t selected() const { return selected_; }
    std::optional<util::SharedString> const& problem() const { return problem_; }
    bool generating() const { return generating_.has_value(); }
    std::optional<GenerationKind> generating_kind() const;
    bool collapsed() const { return collapsed_; }
    std::string const& text() const { return text_; }
    vorn::Entity<result_card::FollowUp> const& follow_up() const { return follow_up_; }
    // The selected version can be applied or refined: it exists and is not being rewritten.
    bool selected_ready() const;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<RewriteCard>& cx);

private:
    struct Generating {
        GenerationKind kind;
        vorn::Task<void> task;
    };

    RewriteCard(Assistant assistant, std::string text, RewriteAsk ask, std::optional<util::SharedString> model,
                vorn::WeakEntity<editor::Editor> editor, vorn::Entity<result_card::FollowUp> follow_up);

    bool has_selected() const { return selected_ < versions_.size(); }
    void follow_up_event(result_card::FollowUpEvent const& event, vorn::Window& window, vorn::Context<RewriteCard>& cx);
    util::SharedString title() const;
    vorn::AnyElement body(vorn::Window& window, vorn::Context<RewriteCard>& cx);
    std::optional<vorn::AnyElement> footer(vorn::Window& window, vorn::Context<RewriteCard>& cx);

    std::optional<Generating> generating_;
    Assistant assistant_;
    // The passage exactly as read when the card opened.
    std::string text_;
    // In display order.
    std::vector<Version> versions_;
    RewriteAsk ask_;
    std::optional<util::SharedString> model_;
    // The last failure of a request; cleared by the next request.
    std::optional<util::SharedString> problem_;
    vorn::WeakEntity<editor::Editor> editor_;
    vorn::ScrollHandle scroll_;
    vorn::Entity<result_card::FollowUp> follow_up_;
    std::size_t selected_ = 0;
    // The follow-up's events, and its notifications.
    std::array<vorn::Subscription, 2> subscriptions_;
    bool collapsed_ = false;
};

}  // namespace assist::rewrite::card
