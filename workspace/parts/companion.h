#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "workspace/vael/vael.h"

namespace workspace::parts {

// The companion, made with the workspace when the application holds `vael::ShowVael`.
struct Companion {
    std::optional<vorn::Entity<vael::Vael>> vael;
};

}  // namespace workspace::parts
