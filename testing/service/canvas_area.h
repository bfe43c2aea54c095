#pragma once

#include "testing/service/library_area.h"

namespace standin {

// A project's canvas under projects/{project}/workspace: made sure to exist, its cards (archived
// ones left out unless asked for), relations and camera, cards created, changed and moved.
class CanvasArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;
};

}  // namespace standin
