// Reading the deployment's sidecar file.

#include <array>

#include "orlith/deployment/configuration.h"
#include "orlith/json.h"
#include "util/try.h"

namespace orlith::deployment::configuration {

namespace {

constexpr std::array<std::string_view, 4> sidecar_fields{"schema_version", "identifier", "protocol", "variables"};

util::Result<deep_link::Protocol> read_protocol(json::Reader& reader)
{
    auto text = reader.string();
    ORLITH_TRY(text);
    if (auto const protocol = deep_link::protocol_named(*text)) {
        return *protocol;
    }
    return std::unexpected(reader.error(
        fmt::format("unknown variant `{}`, expected `{}` or `{}`", *text, deep_link::scheme(deep_link::Protocol::orlith),
                    deep_link::scheme(deep_link::Protocol::brenvale))));
}

}  // namespace

util::Result<Sidecar> read_sidecar(std::string_view text)
{
    json::Reader reader(text);
    Sidecar sidecar;
    auto read = reader.object("struct Sidecar", sidecar_fields, true, [&](std::size_t field) -> util::Result<void> {
        switch (field) {
        case 0: {
            auto version = reader.unsigned_integer("u32", UINT32_MAX);
            ORLITH_TRY(version);
            sidecar.schema_version = static_cast<std::uint32_t>(*version);
            return {};
        }
        case 1: {
            auto identifier = reader.string();
            ORLITH_TRY(identifier);
            sidecar.identifier = std::move(*identifier);
            return {};
        }
        case 2: {
            auto protocol = read_protocol(reader);
            ORLITH_TRY(protocol);
            sidecar.protocol = *protocol;
            return {};
        }
        default:
            return reader.object("struct Variables", variable_names, false, [&](std::size_t index) -> util::Result<void> {
                auto value = reader.optional_string();
                ORLITH_TRY(value);
                sidecar.variables.values[index] = std::move(*value);
                return {};
            });
        }
    });
    ORLITH_TRY(read);
    if (auto end = reader.finish(); !end) {
        return std::unexpected(end.error());
    }
    return sidecar;
}

}  // namespace orlith::deployment::configuration
