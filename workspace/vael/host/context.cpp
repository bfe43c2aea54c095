// What the companion sees of the workspace's window: the request context built from the place,
// the library's projects, the open page and the targets drawn in the last frame, and the small
// results and refusals the action executors share.

#include <algorithm>
#include <variant>

#include "api/vael/context_builder.h"
#include "ui/vael_target.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"
#include "companion/host/refused.h"

namespace workspace {

namespace {

namespace vc = api::vael::context;

vc::Place shown_place(navigation::Place const& place)
{
    using P = navigation::Place;
    // The last branch takes whatever alternative is not named above it, so a new kind of place
    // with a project would compile and be reported as the writing record until it gets its own
    // branch.
    return std::visit(
        [](auto const& at) -> vc::Place {
            using T = std::decay_t<decltype(at)>;
            if constexpr (std::is_same_v<T, P::Library>) {
                return vc::LibraryPlace{};
            } else if constexpr (std::is_same_v<T, P::Project>) {
                return vc::ProjectPlace{at.project};
            } else if constexpr (std::is_same_v<T, P::Page>) {
                return vc::PagePlace{at.project, at.page};
            } else if constexpr (std::is_same_v<T, P::Canvas>) {
                return vc::CanvasPlace{at.project};
            } else if constexpr (std::is_same_v<T, P::Settings>) {
                // Sections travel as a plain byte, so a value past support is lowered to support
                // before the cast and cannot become an enumerator beyond it. This relies on
                // support staying the last section of the enum.
                auto const last = static_cast<std::uint8_t>(vc::SettingsSection::support);
                return vc::SettingsPlace{static_cast<vc::SettingsSection>(std::min(at.section, last))};
            } else {
                return vc::WritingRecordPlace{at.project};
            }
        },
        place.value);
}

// The window as the context builder reads it; lives only for one build.
class Shown final : public vc::ShownWindow {
public:
    // Keeps references and a bare pointer, so the workspace and app must outlive it. The window
    // may be null, which is how a caller without one reads the page.
    Shown(Workspace const& workspace, vorn::Window const* window, vorn::App const& app)
        : workspace_(workspace), window_(window), app_(app)
    {
    }

    vc::Place place() const override { return shown_place(workspace_.history().current); }

    std::optional<std::span<api::projects::Project const>> projects() const override
    {
        // None means the projects are not known yet, which differs from an empty span, a known
        // list with nothing in it. The span looks into the library's own list rather than a copy.
        auto const* list = workspace_.library().read(app_).projects().known();
        if (!list) {
            return std::nullopt;
        }
        return std::span<api::projects::Project const>(*list);
    }

    std::optional<vc::OpenPage> open_page() const override
    {
        auto page = workspace_.vael_page(app_);
        if (!page) {
            return std::nullopt;
        }
        auto const& view = page->view.read(app_);
        // Used below without a null check: vael_page answers only when the view has a draft.
        auto const* draft = view.draft();
        auto const& editor = page->editor.read(app_);
        vc::OpenPage open;
        open.page_id = view.page().id;
        open.title = std::string_view(view.shown_title());
        auto const& library = workspace_.library().read(app_);
        auto const ids = read_ahead::listed_page_ids(library, view.page().project_id);
        // The index counts from zero, so the third listed page gets 2. It stays unset when the
        // page is not in the list, for example while the list does not yet include it.
        if (auto const found = std::ranges::find(ids, view.page().id); found != ids.end()) {
            open.index = static_cast<std::size_t>(found - ids.begin());
        }
        open.session_id = draft->session_id;
        open.version = editor.revision();
        open.document = editor.document();
        // Anchor and head are passed on as they are, not sorted, so a selection made backwards has
        // its head before its anchor.
        open.anchor = editor.selection().anchor;
        open.head = editor.selection().head;
        // True only while the autosave status is exactly Saved; any other status counts as
        // unsaved.
        open.saved = std::holds_alternative<autosave::Saved>(draft->autosave.status);
        return open;
    }

    std::vector<vc::DrawnTarget> drawn_targets() const override
    {
        std::vector<vc::DrawnTarget> drawn;
        // Without a window there is no last frame to read, so the answer is an empty list and not
        // an error.
        if (!window_) {
            return drawn;
        }
        for (auto const& target : ui::vael_target::VaelTargets::last(*window_, app_)) {
            std::optional<std::string_view> label;
            if (target.label) {
                label = std::string_view(*target.label);
            }
            drawn.push_back({target.id, label});
        }
        return drawn;
    }

private:
    Workspace const& workspace_;
    vorn::Window const* window_;
    vorn::App const& app_;
};

}  // namespace

api::vael::context::Context Workspace::vael_context(vorn::Window const& window, vorn::App const& app) const
{
    // The view of the window is a temporary that lasts until the end of this statement, long
    // enough for the build to read through it.
    return vc::build(Shown(*this, &window, app));
}

std::optional<api::vael::context::Document> Workspace::vael_document(vorn::App const& app) const
{
    // No window is at hand here, so null is passed; only the drawn targets depend on it.
    return vc::open_document(Shown(*this, nullptr, app));
}

// The gate the other page functions go through. It answers only when the current place is a page,
// a page view is open, that view has a draft, and the view shows the very page the place names.
// The last check matters when the place and the open view disagree: without it, an action meant
// for one page could reach the editor of another.
std::optional<Workspace::VaelPage> Workspace::vael_page(vorn::App const& app) const
{
    auto const* place = std::get_if<Place::Page>(&history().current.value);
    if (!place || !writing_->open_page) {
        return std::nullopt;
    }
    auto const& view = writing_->open_page->view;
    auto const& shown = view.read(app);
    auto const* draft = shown.draft();
    if (!draft || shown.page().id != place->page) {
        return std::nullopt;
    }
    return VaelPage{view, draft->editor};
}

std::optional<vorn::Entity<editor::Editor>> Workspace::vael_editor(vorn::App const& app) const
{
    auto page = vael_page(app);
    if (!page) {
        return std::nullopt;
    }
    return page->editor;
}

// Gives the open page only if its id is the one asked for. No open page and a different open page
// end in the same editor_unavailable refusal, which carries the caller's sentence.
std::expected<Workspace::VaelPage, Workspace::VaelRefusal> Workspace::vael_page_for(std::string_view page,
                                                                                   std::string_view sentence,
                                                                                   vorn::Window const& window,
                                                                                   vorn::App const& app) const
{
    auto open = vael_page(app);
    if (open && open->view.read(app).page().id == page) {
        return std::move(*open);
    }
    return std::unexpected(page_refusal(sentence, "editor_unavailable", window, app));
}

api::vael::run::ActionResult Workspace::shown(std::string_view summary, vorn::Window const& window, vorn::App const& app) const
{
    api::vael::run::ActionResult result;
    result.stage = api::vael::run::Stage::shown;
    result.summary = std::string(summary);
    // Built at the time of the call, so an executor calls this after its change for the result to
    // show the window as it then stands.
    result.context = vael_context(window, app);
    return result;
}

api::vael::run::ActionResult Workspace::page_observed(std::string_view summary, vorn::Window const& window,
                                                      vorn::App const& app) const
{
    api::vael::run::ActionResult result;
    result.stage = api::vael::run::Stage::observed;
    result.summary = std::string(summary);
    result.context = vael_context(window, app);
    // The ids and revision come from the context just built, not from a second look at the window,
    // so they agree with the context sent beside them. With no project or no document the matching
    // fields stay unset.
    if (result.context->project_id) {
        result.project_id = api::projects::ProjectId{*result.context->project_id};
    }
    if (result.context->document) {
        result.page_id = api::pages::PageId{result.context->document->page_id};
        result.revision = result.context->document->revision;
    }
    return result;
}

Workspace::VaelRefusal Workspace::refusal(std::string_view sentence, api::vael::run::Outcome outcome,
                                          std::optional<std::string_view> code, vorn::Window const& window,
                                          vorn::App const& app) const
{
    auto made = vael::actions::refused(sentence, code, outcome);
    // The context is attached here so that a refusal, like a success, tells what the window shows.
    made->result.context = vael_context(window, app);
    return made;
}

Workspace::VaelRefusal Workspace::page_refusal(std::string_view sentence, std::string_view code, vorn::Window const& window,
                                               vorn::App const& app) const
{
    return refusal(sentence, api::vael::run::Outcome::failed, code, window, app);
}

}  // namespace workspace
