#pragma once

#include <vector>

#include "testing/service/library_area.h"

namespace standin {

// The pages area: a project's pages, a page's content with the revision a save must name, page
// creation and draft recovery, rename and deletion. A save that carries the proof of an accepted
// edit proposal records it, once, and keeps the decision in the proposal's chat.
class PagesArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

    // The proofs of the assistant's edit proposals that saves carried, in order; a proof that names
    // no open proposal the assistant issued is not recorded.
    std::vector<Json> proposals;
};

}  // namespace standin
