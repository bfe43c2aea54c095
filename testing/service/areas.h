#pragma once

#include <memory>
#include <vector>

#include "testing/service/service.h"

namespace standin {

// Every area the stand-in serves; each lives in a file of its own (see docs/architecture.md).
std::vector<std::unique_ptr<Area>> make_areas(Service::Options const& options);

}  // namespace standin
