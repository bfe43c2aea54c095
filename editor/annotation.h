#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "document/position.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// The marks the editorial checks put on the page: ranges drawn as coloured boxes behind the text,
// kept in place while the writer edits and dropped once the text under them changes.
namespace editor::annotation {

// A second passage the checks tie to an annotation, kept and verified like the main range.
struct Linked {
    document::Position start = 0;
    document::Position end = 0;
    // The range's text when the annotation was made, with nothing between blocks.
    std::string text;

    friend bool operator==(Linked const&, Linked const&) = default;
};

struct Annotation {
    // The checks' identifier of the issue; the editor only compares it.
    std::uint64_t id = 0;
    document::Position start = 0;
    document::Position end = 0;
    std::string text;
    std::optional<Linked> linked;
    // The colour family: 0, 1, or 2 and above.
    std::uint8_t kind = 0;

    friend bool operator==(Annotation const&, Annotation const&) = default;
};

// The card the checks show beside the annotation under review.
struct AnnotationCard {
    std::shared_ptr<std::function<vorn::AnyElement(std::uint64_t, vorn::Window&, vorn::App&)>> build;
    // The card's bounds as last painted, for hit tests.
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> placed;
    // The annotation the card shows and when it entered.
    std::shared_ptr<std::optional<std::pair<std::uint64_t, vorn::Instant>>> entered;
};

}  // namespace editor::annotation
