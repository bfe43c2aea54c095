// Preparing the window before a recipe plays.

#include "companion/guidance/demonstration/recipes/recipes.h"

namespace workspace::vael::guidance::demonstration::recipes {

namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;

// Brings the window to a state a recipe can start from, in a fixed order: an import that cannot be
// closed refuses the walkthrough, then leftover import and export windows are closed, then the
// project is acted on if a page is needed and none is open. The first failure ends it, so a later
// stage can count on the earlier ones.
constexpr vorn::Duration closing_limit = 10s;

// The list names the exceptions, so a capability added later counts as needing a page until it is
// put there. The tour needs one only inside a project, matching `steps`, which leaves the page out
// of it elsewhere.
bool needs_page(Capability capability, Flow const& flow)
{
    switch (capability) {
    case Capability::settings:
    case Capability::project:
    case Capability::voice_style:
    case Capability::library:
    case Capability::search:
    case Capability::canvas:
    case Capability::canvas_card:
    case Capability::theme:
    case Capability::navigation:
    case Capability::canvas_link:
    case Capability::card_edit:
        return false;
    case Capability::tour:
        return flow.in_project();
    default:
        return true;
    }
}

}  // namespace

Acted prepare(Flow flow, Capability capability)
{
    if (capability != Capability::import) {
        auto file = flow.has("import.file");
        auto close = flow.has("import.close");
        if (!file || !close) {
            co_return std::unexpected(!file ? file.error() : close.error());
        }
        // An import under way cannot be closed: closing it would lose the files chosen for it.
        if (*file && !*close) {
            co_return std::unexpected(say("Finish or close your current import first, so the files you selected stay safe."));
        }
    }
    constexpr std::pair<Capability, std::string_view> closing[] = {{Capability::import, "import.close"},
                                                                  {Capability::export_, "export.close"}};
    for (auto const& [owner, id] : closing) {
        if (owner == capability) {
            continue;
        }
        auto open = flow.has(id);
        if (!open) {
            co_return std::unexpected(open.error());
        }
        if (!*open) {
            continue;
        }
        if (auto pressed = co_await flow.act(Act{Act::Press{id, Wanted::any}}); !pressed) {
            co_return pressed;
        }
        // Waits for the window to be gone, not just pressed, before the next one is looked at.
        // `id` is copied into the predicate.
        auto closed = co_await flow.wait(closing_limit, say("Close the previous window before starting this walkthrough."),
                                         [id](instructions::Glance const& glance) { return glance.ready(id) == nullptr; });
        if (!closed) {
            co_return closed;
        }
    }
    if (needs_page(capability, flow)) {
        auto in_page = flow.in_page();
        if (!in_page) {
            co_return std::unexpected(in_page.error());
        }
        if (!*in_page) {
            co_return co_await flow.act(Act{Act::Project{}});
        }
    }
    co_return Outcome<>{};
}

}  // namespace workspace::vael::guidance::demonstration::recipes
