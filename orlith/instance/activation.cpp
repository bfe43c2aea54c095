// Writing and reading a launch request.

#include "orlith/instance/activation.h"
#include "util/try.h"

#include <array>
#include <optional>

namespace orlith::instance {

std::string Activation::to_json() const
{
    if (kind == Kind::activate) {
        return R"({"type":"activate"})";
    }
    std::string out = R"({"type":"open_url","url":)";
    util::json::write_string(out, url);
    out += '}';
    return out;
}

util::Result<Activation> read_activation(json::Reader& reader)
{
    static constexpr std::array<std::string_view, 2> fields{"type", "url"};
    std::optional<std::string> type;
    std::optional<std::string> url;
    auto read = reader.object("internally tagged enum Activation", fields, false, [&](std::size_t field) -> util::Result<void> {
        auto text = reader.string();
        ORLITH_TRY(text);
        (field == 0 ? type : url) = std::move(*text);
        return {};
    });
    ORLITH_TRY(read);
    if (!type) {
        return std::unexpected(reader.error("missing field `type`"));
    }
    if (*type == "activate") {
        if (url) {
            return std::unexpected(reader.error("unknown field `url`, there are no fields"));
        }
        return Activation::activate();
    }
    if (*type == "open_url") {
        if (!url) {
            return std::unexpected(reader.error("missing field `url`"));
        }
        return Activation::open_url(std::move(*url));
    }
    return std::unexpected(
        reader.error(fmt::format("unknown variant `{}`, expected `activate` or `open_url`", *type)));
}

}  // namespace orlith::instance
