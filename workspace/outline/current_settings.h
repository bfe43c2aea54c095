#pragma once

#include <optional>
#include <utility>

#include "runtime/task.h"
#include "workspace/outline/settings.h"

namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

namespace workspace::outline::settings {

// The generation settings the outline drafts with: the defaults until the start-up read brings the
// kept ones, then whatever the writer keeps.
class Current {
public:
    // The start-up read starts.
    void begin_reading(runtime::Task<void> task) { reading_ = std::move(task); }
    // `settings` were read or kept, and are the outline's now. A read still under way ends here:
    // after a keep it would bring back the settings from before.
    void take(GenerationSettings settings);
    [[nodiscard]] GenerationSettings const& get() const { return settings_; }
    [[nodiscard]] bool reading() const { return reading_.has_value(); }

private:
    friend struct ::workspace::outline::OutlineTestView;

    GenerationSettings settings_;
    std::optional<runtime::Task<void>> reading_;
};

}  // namespace workspace::outline::settings
