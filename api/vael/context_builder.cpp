// Building one window's request context from what it shows.

#include "api/vael/context_builder.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "api/vael/page_blocks.h"
#include "api/vael/page_text.h"

namespace api::vael::context {

namespace {

// An index below this bound can take the step from 0-based to 1-based and still fit 32 bits.
constexpr std::uint64_t max_position = std::numeric_limits<std::uint32_t>::max();

// Indexed by the value of SettingsSection, so the two lists must keep the same order and length;
// SettingsSection::models has value 3 and gives "models".
constexpr std::string_view section_names[] = {"preferences", "vael",          "profile", "models",
                                              "security",    "notifications", "support"};

// The project the place belongs to; none for the library and the settings.
std::optional<std::string_view> project_of(Place const& place)
{
    return std::visit(
        [](auto const& at) -> std::optional<std::string_view> {
            // A place type with a member called project is picked up at compile time. The view
            // returned points at the place's text, not at a copy.
            if constexpr (requires { at.project; }) {
                return at.project;
            } else {
                return std::nullopt;
            }
        },
        place);
}

projects::Project const* listed(ShownWindow const& window, std::string_view project)
{
    auto const list = window.projects();
    if (!list) {
        return nullptr;
    }
    // The pointer leads into the window's list, not the local span, and is good only while that
    // list stands.
    auto const found = std::ranges::find_if(*list, [&](projects::Project const& p) { return p.id == project; });
    return found == list->end() ? nullptr : &*found;
}

}  // namespace

std::string route(Place const& place, std::optional<std::uint32_t> page_number)
{
    struct Route {
        std::optional<std::uint32_t> page_number;
        std::string operator()(LibraryPlace const&) const { return "/projects"; }
        std::string operator()(ProjectPlace const& at) const { return fmt::format("/projects/{}", at.project); }
        std::string operator()(PagePlace const& at) const
        {
            // With project "p" and page id "a", number 3 gives /projects/p/page/3 and no number
            // gives /projects/p/page/a.
            if (page_number) {
                return fmt::format("/projects/{}/page/{}", at.project, *page_number);
            }
            return fmt::format("/projects/{}/page/{}", at.project, at.page);
        }
        std::string operator()(CanvasPlace const& at) const { return fmt::format("/projects/{}/canvas", at.project); }
        std::string operator()(SettingsPlace const& at) const
        {
            return fmt::format("/settings?section={}", section_names[static_cast<std::size_t>(at.section)]);
        }
        std::string operator()(WritingRecordPlace const& at) const
        {
            return fmt::format("/projects/{}/writing-record", at.project);
        }
    };
    return std::visit(Route{page_number}, place);
}

std::vector<Target> observed(std::span<DrawnTarget const> drawn)
{
    std::vector<Target> targets;
    // Maps an id to its index in targets; an index stays right when push_back moves the elements,
    // where a pointer would not. The keys are views into the drawn targets, which outlive the map.
    std::unordered_map<std::string_view, std::size_t> listed_at;
    for (DrawnTarget const& target : drawn) {
        // Skipped before its id is noted, so an unlabelled drawing does not make a labelled one
        // with the same id count as a repeat.
        if (!target.label) {
            continue;
        }
        auto const [at, added] = listed_at.try_emplace(target.id, targets.size());
        if (!added) {
            targets[at->second].ready = false;
            continue;
        }
        targets.push_back(Target{std::string(target.id), std::string(*target.label), true});
    }
    // The cut comes after the loop so that a repeat drawn late, past the limit, still clears ready
    // on an entry that is kept.
    if (targets.size() > max_targets) {
        targets.resize(max_targets);
    }
    return targets;
}

Document describe(OpenPage const& page)
{
    Document described;
    described.page_id = std::string(page.page_id);
    described.title = std::string(page.title);
    // The number is 1-based; a page the list lacks (or one past what 32 bits hold) is page 1.
    described.page_number = page.index && *page.index < max_position ? static_cast<std::uint32_t>(*page.index + 1) : 1;
    described.revision = fmt::format("{}:{}", page.session_id, page.version);
    document::Node const& root = page.document.root();
    described.text = cut_page_text(page_text(root));
    // The head lies before the anchor when text is selected backwards: anchor 12 and head 5 give
    // from 5 and to 12.
    described.selection_from = capped(std::min(page.anchor, page.head));
    described.selection_to = capped(std::max(page.anchor, page.head));
    described.dirty = !page.saved;
    described.end = capped(root->content_size());
    described.blocks = blocks_around(root, described.selection_from);
    return described;
}

std::optional<Document> open_document(ShownWindow const& window)
{
    // A writing view left showing another page than the window's place describes nothing.
    Place const place = window.place();
    auto const* at = std::get_if<PagePlace>(&place);
    if (!at) {
        return std::nullopt;
    }
    auto const page = window.open_page();
    if (!page || page->page_id != at->page) {
        return std::nullopt;
    }
    return describe(*page);
}

Context build(ShownWindow const& window)
{
    Place const place = window.place();
    Context context;
    context.host = Host::desktop;
    // An unlisted project leaves both fields empty, though the route still carries its id.
    if (auto const project = project_of(place)) {
        if (auto const* found = listed(window, *project)) {
            context.project_id = found->id;
            context.project_title = found->title;
        }
    }
    context.document = open_document(window);
    // The document has to be built first, since its number goes into the route. describe always
    // sets a number, so a page's id stands in the route only when no document was described.
    context.route = route(place, context.document ? context.document->page_number : std::nullopt);
    auto const drawn = window.drawn_targets();
    context.targets = observed(drawn);
    return context;
}

}  // namespace api::vael::context
