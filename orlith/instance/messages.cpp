// Writing and reading the launch handoff's records.

#include "orlith/instance/messages.h"

#include <array>

#include "orlith/json.h"
#include "util/try.h"

namespace orlith::instance {

namespace {

// Reads one whole record with `read` and refuses anything after it.
template <typename Record, typename Read>
util::Result<Record> read_whole(std::string_view text, Read read)
{
    json::Reader reader(text);
    Record record;
    if (auto result = read(reader, record); !result) {
        return std::unexpected(result.error());
    }
    if (auto end = reader.finish(); !end) {
        return std::unexpected(end.error());
    }
    return record;
}

template <typename T>
util::Result<void> assign(util::Result<T> value, T& target)
{
    ORLITH_TRY(value);
    target = std::move(*value);
    return {};
}

}  // namespace

std::string Endpoint::to_json() const
{
    std::string out = fmt::format(R"({{"port":{},"secret":)", port);
    util::json::write_string(out, secret);
    return out + "}";
}

std::string Hello::to_json() const
{
    std::string out = R"({"nonce":)";
    util::json::write_string(out, nonce);
    return out + "}";
}

std::string Request::to_json() const
{
    std::string out = R"({"authentication":[)";
    for (std::size_t i = 0; i < authentication.size(); ++i) {
        out += fmt::format("{}{}", i == 0 ? "" : ",", authentication[i]);
    }
    return out + R"(],"activation":)" + activation.to_json() + "}";
}

util::Result<Endpoint> read_endpoint(std::string_view text)
{
    static constexpr std::array<std::string_view, 2> fields{"port", "secret"};
    return read_whole<Endpoint>(text, [](json::Reader& reader, Endpoint& endpoint) {
        return reader.object("struct Endpoint", fields, true, [&](std::size_t field) -> util::Result<void> {
            if (field == 0) {
                auto port = reader.unsigned_integer("u16", UINT16_MAX);
                ORLITH_TRY(port);
                endpoint.port = static_cast<std::uint16_t>(*port);
                return {};
            }
            return assign(reader.string(), endpoint.secret);
        });
    });
}

util::Result<Hello> read_hello(std::string_view text)
{
    static constexpr std::array<std::string_view, 1> fields{"nonce"};
    return read_whole<Hello>(text, [](json::Reader& reader, Hello& hello) {
        return reader.object("struct Hello", fields, true,
                             [&](std::size_t) { return assign(reader.string(), hello.nonce); });
    });
}

util::Result<Request> read_request(std::string_view text)
{
    static constexpr std::array<std::string_view, 2> fields{"authentication", "activation"};
    return read_whole<Request>(text, [](json::Reader& reader, Request& request) {
        return reader.object("struct Request", fields, true, [&](std::size_t field) -> util::Result<void> {
            if (field == 0) {
                return assign(reader.bytes(), request.authentication);
            }
            return assign(read_activation(reader), request.activation);
        });
    });
}

}  // namespace orlith::instance
