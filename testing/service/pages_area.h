#pragma once

#include <string>
#include <vector>

#include "testing/service/library_area.h"

namespace standin {

// The pages area: a project's pages, a page's content with the revision a save must name, page
// creation and draft recovery, rename and deletion. A save that carries the proof of an accepted
// edit proposal records it, once, and keeps the decision in the proposal's chat.
// Puts a new page titled `title` holding `content` ({"content": <document>}) at the end of its
// project, as the service does for a page made by the writer or a drafting run.
Json& append_page(Library& library, std::string const& project_id, std::string title, std::string content);

class PagesArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

    // The proofs of the assistant's edit proposals that saves carried, in order; a proof that names
    // no open proposal the assistant issued is not recorded.
    std::vector<Json> proposals;
};

}  // namespace standin
