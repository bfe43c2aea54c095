#pragma once

#include <vector>

#include "testing/service/library_area.h"

namespace standin {

// The pages area: a project's pages, a page's content with the revision a save must name, page
// creation and draft recovery, rename and deletion.
class PagesArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

    // The proposals saves carried, in order.
    std::vector<Json> proposals;
};

}  // namespace standin
