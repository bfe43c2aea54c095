#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace realtime::tessaline {

// The id of a scene-planning operation, kept by the page outline so that it can follow the plan
// again after a restart. Only `parse` makes one.
class SceneSession {
public:
    // The text when it is a scene-planning operation id: 20 to 128 bytes, "intelligent_scenes_"
    // and at least one more character, only ASCII letters, digits, "-" and "_".
    static std::optional<SceneSession> parse(std::string_view text);

    std::string const& text() const { return text_; }

private:
    explicit SceneSession(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace realtime::tessaline
