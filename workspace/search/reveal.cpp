// Whether a search hit's reveal survives a move.

#include "workspace/search/reveal.h"

namespace workspace::search {

// Branches on the alternative held in `value`: an in-page reveal ends at a place without a page,
// where `as` gives null.
bool Reveal::survives(navigation::Place const& place) const
{
    using navigation::Place;
    if (auto const* in_page = std::get_if<InPage>(&value)) {
        auto const* page = place.as<Place::Page>();
        return page != nullptr && page->page == in_page->page;
    }
    // With two alternatives, failing the first test leaves `OfProject`.
    auto const& project = std::get<OfProject>(value).project;
    return (place.is<Place::Project>() || place.is<Place::Page>()) && place.belongs_to(project);
}

}  // namespace workspace::search
