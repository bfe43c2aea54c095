#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {
template <typename T>
class Context;
}  // namespace vorn

// The open page's outline scenes, as the workspace hands them to the continuation at the caret.
namespace assist::scenes {

struct CaretScene {
    std::string title;
    std::string summary;
    std::vector<std::string> characters;
    // The page the scene belongs to.
    std::optional<std::uint32_t> page_number;
    // The scene's number when the outline numbered it, else its place in the outline's list.
    std::uint32_t order = 0;

    bool operator==(CaretScene const&) const = default;
};

// One per workspace, in the outline's order; only the workspace writes it.
class CaretScenes {
public:
    std::vector<CaretScene> const& scenes() const { return scenes_; }
    void set(std::vector<CaretScene> scenes, vorn::Context<CaretScenes>& cx);

private:
    std::vector<CaretScene> scenes_;
};

}  // namespace assist::scenes
