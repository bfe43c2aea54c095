#pragma once

#include "testing/service/library_area.h"

namespace standin {

// The projects area: the paged listing, creation with a first page, rename, duplication, pins,
// deletion and the page last opened.
class ProjectsArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

private:
    // The full page served while the listing never runs short, written once.
    std::string endless_page_;
};

}  // namespace standin
