// Writing and reading a launch request.

#include "orlith/instance/activation.h"

#include <array>
#include <optional>

namespace orlith::instance {

namespace {

// The request as written: its tag and, for a link, the link.
struct Tagged {
    std::string type;
    std::optional<std::string> url;
};

// A text that may be left out, but is not null when given.
struct GivenText {
    [[nodiscard]] static util::json::Got<std::optional<std::string>> read(util::json::Node const& node,
                                                                          util::json::Source const& source)
    {
        auto text = util::json::Codec<std::string>::read(node, source);
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return std::optional<std::string>(std::move(*text));
    }
    static void write(util::json::Writer& writer, std::optional<std::string> const& text) { writer.string(*text); }
};

}  // namespace

}  // namespace orlith::instance

namespace util::json {

template <>
struct Schema<orlith::instance::Tagged> {
    using R = orlith::instance::Tagged;
    static constexpr std::string_view name = "Activation";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{required("type", &R::type), defaulted<orlith::instance::GivenText>("url", &R::url)};
};

Got<orlith::instance::Activation> Codec<orlith::instance::Activation>::read(Node const& node, Source const& source)
{
    using orlith::instance::Activation;
    if (node.type != Node::Type::Object) {
        return std::unexpected(wrong_type(node, "internally tagged enum Activation"));
    }
    auto tagged = read_record<orlith::instance::Tagged>(node, source);
    if (!tagged) {
        return std::unexpected(std::move(tagged.error()));
    }
    if (tagged->type == "activate") {
        if (tagged->url) {
            return std::unexpected(Fault{"unknown field `url`, there are no fields", node.end});
        }
        return Activation::activate();
    }
    if (tagged->type == "open_url") {
        if (!tagged->url) {
            return std::unexpected(missing_field("url", node));
        }
        return Activation::open_url(std::move(*tagged->url));
    }
    static constexpr std::array<std::string_view, 2> kinds{"activate", "open_url"};
    return std::unexpected(unknown_variant(tagged->type, kinds, node.end));
}

void Codec<orlith::instance::Activation>::write(Writer& writer, orlith::instance::Activation const& activation)
{
    bool const link = activation.kind == orlith::instance::Activation::Kind::open_url;
    write_record(writer, orlith::instance::Tagged{link ? "open_url" : "activate", link ? std::optional(activation.url) : std::nullopt});
}

}  // namespace util::json

namespace orlith::instance {

std::string Activation::to_json() const
{
    // A link is taken from the launch arguments only when it is UTF-8, so nothing is replaced.
    util::json::Writer writer(util::json::Writer::BadText::replace);
    util::json::Codec<Activation>::write(writer, *this);
    return *std::move(writer).finish();
}

}  // namespace orlith::instance
