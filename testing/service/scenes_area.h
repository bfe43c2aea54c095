#pragma once

#include "testing/service/library_area.h"

namespace standin {

// The scenes area: a project's scenes for the page outline, created, changed one by one or many
// at once, and deleted.
class ScenesArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;
};

}  // namespace standin
