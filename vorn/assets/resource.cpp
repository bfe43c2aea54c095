// Hashing and showing where an image comes from.

#include "vorn/assets/resource.h"

#include <span>

#include "vorn/scene/image.h"

namespace vorn {

// Reduces a Resource to one flat value: hash() joins a kind byte and the text in a single buffer
// because hash_bytes takes one contiguous span, and debug() formats both as text.
std::uint64_t Resource::hash() const
{
    std::string keyed(1, static_cast<char>(kind_));
    keyed += text_.view();
    return hash_bytes(std::span(reinterpret_cast<std::uint8_t const*>(keyed.data()), keyed.size()));
}

std::string Resource::debug() const
{
    char const* name = kind_ == Kind::Uri ? "Uri" : kind_ == Kind::Path ? "Path" : "Embedded";
    return fmt::format("{}({:?})", name, text_.view());
}

}  // namespace vorn
