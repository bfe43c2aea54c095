#pragma once

#include <optional>
#include <unordered_map>

#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "workspace/chat/target_preview/pointer.h"

namespace workspace::chat::target_preview {

// A pointer's focus handle and the two subscriptions that follow its focus.
struct Followed {
    vorn::FocusHandle handle;
    vorn::Subscription gained;
    vorn::Subscription lost;
};

// Which pointer's passage the open page previews: the hovered one, else the focused one.
struct TargetPreview {
    std::optional<Pointer> hovered;
    std::optional<Pointer> focused;
    std::unordered_map<Pointer, Followed, PointerHash> handles;

    [[nodiscard]] std::optional<Pointer> shown() const { return hovered ? hovered : focused; }
    [[nodiscard]] std::optional<vorn::FocusHandle> focus(Pointer const& pointer) const
    {
        auto const found = handles.find(pointer);
        if (found == handles.end()) {
            return std::nullopt;
        }
        return found->second.handle;
    }
};

}  // namespace workspace::chat::target_preview
