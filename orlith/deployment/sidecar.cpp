// Reading the deployment's sidecar file.

#include <array>
#include <utility>

#include "api/json/record.h"
#include "orlith/deployment/configuration.h"

namespace util::json {

namespace cfg = orlith::deployment::configuration;

// A callback scheme by its name.
template <>
struct Codec<orlith::deep_link::Protocol> {
    // Reads the value as a string first and then looks the name up, so a value that is no string
    // fails with the string codec's own error, and an unknown name fails with the accepted ones
    // listed.
    [[nodiscard]] static Got<orlith::deep_link::Protocol> read(Node const& node, Source const& source)
    {
        using orlith::deep_link::Protocol;
        auto name = Codec<std::string>::read(node, source);
        if (!name) {
            return std::unexpected(std::move(name.error()));
        }
        if (auto const protocol = orlith::deep_link::protocol_named(*name)) {
            return *protocol;
        }
        // The names come from `scheme` rather than from literals, so the error follows a changed
        // scheme; a new protocol is listed only once it is added here.
        std::array const schemes{orlith::deep_link::scheme(Protocol::orlith), orlith::deep_link::scheme(Protocol::brenvale)};
        return std::unexpected(unknown_variant(*name, schemes, node.end));
    }
};

// Every variable is optional, named as the environment names it.
template <>
struct Schema<cfg::Variables> {
    static constexpr std::string_view name = "Variables";
    static constexpr bool closed = true;
    static constexpr auto fields = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple{optional(cfg::variable_names[I], cfg::variable_members[I])...};
    }(std::make_index_sequence<cfg::variable_count>{});
};

template <>
struct Schema<cfg::Sidecar> {
    using R = cfg::Sidecar;
    static constexpr std::string_view name = "Sidecar";
    static constexpr bool closed = true;
    // All four keys must be present, so a deployment that sets nothing still needs `"variables":
    // {}`.
    static constexpr auto fields = std::tuple{required("schema_version", &R::schema_version), required("identifier", &R::identifier),
                                              required("protocol", &R::protocol), required("variables", &R::variables)};
};

// Objects only: an array of the values is no settings file.
template <>
struct Codec<cfg::Variables> : ObjectOnly<cfg::Variables> {};
template <>
struct Codec<cfg::Sidecar> : ObjectOnly<cfg::Sidecar> {};

}  // namespace util::json

namespace orlith::deployment::configuration {

// Checks the shape only: `schema_version` comes back as read, whatever its number.
util::Result<Sidecar> read_sidecar(std::string_view text)
{
    auto sidecar = api::json::read_text<Sidecar>(text);
    if (!sidecar) {
        return util::fail(std::move(sidecar.error().message));
    }
    return std::move(*sidecar);
}

}  // namespace orlith::deployment::configuration
