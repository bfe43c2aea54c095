#pragma once

#include <memory>

#include "testing/service/library.h"
#include "testing/service/service.h"

namespace standin {

// An area that serves part of the writer's material from the library it shares with the others.
// Tests change the records under `Service::lock()`.
class LibraryArea : public Area {
public:
    explicit LibraryArea(std::shared_ptr<Library> library) : library_(std::move(library)) {}

    Library& library() const { return *library_; }

protected:
    std::shared_ptr<Library> library_;
};

}  // namespace standin
