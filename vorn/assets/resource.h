#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "util/shared_string.h"

namespace vorn {

// Where an image comes from: a URI, a file-system path, or the path of an asset in the
// application's asset source. The text is kept as a cheap-to-clone UI string.
class Resource {
public:
    enum class Kind : std::uint8_t { Uri, Path, Embedded };

    static Resource uri(util::SharedString text) { return Resource(Kind::Uri, std::move(text)); }
    static Resource path(util::SharedString text) { return Resource(Kind::Path, std::move(text)); }
    static Resource embedded(util::SharedString text) { return Resource(Kind::Embedded, std::move(text)); }

    Kind kind() const { return kind_; }
    util::SharedString const& text() const { return text_; }

    // The variant followed by its text, so that a path and an asset of the same text differ.
    std::uint64_t hash() const;
    // The variant name and the quoted text: `Embedded("icons/logo.png")`.
    std::string debug() const;

    friend bool operator==(Resource const&, Resource const&) = default;

private:
    Resource(Kind kind, util::SharedString text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    util::SharedString text_;
};

}  // namespace vorn
