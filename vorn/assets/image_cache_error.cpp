// The debug form of why an image could not be loaded.

#include "vorn/assets/image_cache_error.h"

#include <fmt/format.h>

namespace vorn {

namespace {

// Builds the one-line text of an image error for messages: a visitor picks the format by variant,
// and variants that hold an error share a helper that quotes its whole chain. `{:?}` escapes
// quotes and line breaks, so a payload cannot split the line.
std::string quoted_chain(std::shared_ptr<util::Error const> const& error)
{
    return fmt::format("{:?}", error->chain_text());
}

}  // namespace

std::string ImageCacheError::debug() const
{
    struct Visitor {
        std::string operator()(Other const& v) const { return fmt::format("Other({})", quoted_chain(v.error)); }
        std::string operator()(Io const& v) const
        {
            // Doubled braces print as one: code 2 gives `Io(Os { code: 2, message: "…" })`.
            return fmt::format("Io(Os {{ code: {}, message: {:?} }})", v.code.value(), v.code.message());
        }
        std::string operator()(BadStatus const& v) const
        {
            return fmt::format("BadStatus {{ uri: {:?}, status: {}, body: {:?} }}", v.uri.view(), v.status, v.body.view());
        }
        std::string operator()(Asset const& v) const { return fmt::format("Asset({:?})", v.message.view()); }
        std::string operator()(Image const& v) const { return fmt::format("Image({})", quoted_chain(v.error)); }
        std::string operator()(Svg const& v) const { return fmt::format("Svg({})", quoted_chain(v.error)); }
    };
    // A new variant without an overload above fails to compile here.
    return std::visit(Visitor{}, variant_);
}

}  // namespace vorn
