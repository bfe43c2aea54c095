#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/app.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace
namespace workspace::writing_view {
class WritingView;
}  // namespace workspace::writing_view

// The save that ends every page change of the companion: the page view saves now, and its report
// decides the action's result. The change stays in the page whatever the report says.
namespace workspace::vael::page {

inline constexpr std::string_view page_target = "workspace::vael::page";

struct SaveRequest {
    std::optional<std::uint64_t> replaced;
    std::string saved_summary;
    std::string unconfirmed_summary;
    vorn::Entity<writing_view::WritingView> view;
};

vorn::Task<actions::Carried> saving(SaveRequest request, vorn::WeakEntity<Workspace> workspace, vorn::Window& window,
                                    vorn::App& app);

}  // namespace workspace::vael::page
