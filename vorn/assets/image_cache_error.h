#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <variant>

#include "util/error.h"
#include "util/shared_string.h"

namespace vorn {

// Why an image could not be loaded. Cheap to clone: every payload but the status line is shared.
// Only the debug form is ever printed (it names the variant, then its payload).
class ImageCacheError {
public:
    // An HTTP request failed; a picture failed to decode; an animation lost every frame.
    struct Other {
        std::shared_ptr<util::Error const> error;
    };
    // A file or a reply body could not be read.
    struct Io {
        std::error_code code;
    };
    // An HTTP reply outside 200..=299, with the first line of its body.
    struct BadStatus {
        util::SharedString uri;
        std::uint16_t status = 0;
        util::SharedString body;
    };
    // An embedded asset is missing.
    struct Asset {
        util::SharedString message;
    };
    // No GIF or WebP decoder could be made for the bytes.
    struct Image {
        std::shared_ptr<util::Error const> error;
    };
    // Bytes that looked like SVG did not render.
    struct Svg {
        std::shared_ptr<util::Error const> error;
    };
    using Variant = std::variant<Other, Io, BadStatus, Asset, Image, Svg>;

    static ImageCacheError other(util::Error error) { return {Other{std::make_shared<util::Error const>(std::move(error))}}; }
    static ImageCacheError io(std::error_code code) { return {Io{code}}; }
    static ImageCacheError bad_status(util::SharedString uri, std::uint16_t status, util::SharedString body)
    {
        return {BadStatus{std::move(uri), status, std::move(body)}};
    }
    static ImageCacheError asset(util::SharedString message) { return {Asset{std::move(message)}}; }
    static ImageCacheError image(util::Error error) { return {Image{std::make_shared<util::Error const>(std::move(error))}}; }
    static ImageCacheError svg(util::Error error) { return {Svg{std::make_shared<util::Error const>(std::move(error))}}; }

    Variant const& variant() const { return variant_; }
    template <typename V>
    V const* as() const
    {
        return std::get_if<V>(&variant_);
    }

    // `BadStatus { uri: "https://…", status: 404, body: "Not Found" }`, `Asset("…")`, …
    std::string debug() const;

private:
    ImageCacheError(Variant variant) : variant_(std::move(variant)) {}

    Variant variant_;
};

}  // namespace vorn
