// The service's replies to a pin change and to a deletion, as the project and page commands read
// them. The first byte picks the status, the rest is the body. Whatever the bytes, each reader
// answers its record or an error with a sentence for the writer; a status outside 2xx is always a
// refusal; and what a 2xx reader accepts is what the commands rely on: a pin change names its new
// state in a boolean "pinned" (or, as every record may come, as the one value of its array form),
// a deletion is acknowledged by an object or an empty array.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/client.h"
#include "api/projects.h"

namespace {

constexpr std::array<std::uint16_t, 8> statuses{200, 201, 204, 299, 400, 401, 404, 503};

// An independent reading of the body, asked only about what our reader accepted: that bounds the
// nesting it is given. A number too large for a double is JSON all the same, so the independent
// reader's range complaint says nothing about the reply; only its syntax errors count.
std::optional<nlohmann::json> independently(std::string_view body)
{
    try {
        return nlohmann::json::parse(body);
    } catch (nlohmann::json::out_of_range const&) {
        return std::nullopt;
    } catch (nlohmann::json::parse_error const&) {
        std::abort();
    }
}

template <typename T>
void refused_or_read(api::ApiResult<T> const& reply, std::uint16_t status)
{
    bool const success = static_cast<std::uint16_t>(status - 200) < 100;
    if (reply) {
        if (!success) {
            std::abort();
        }
        return;
    }
    if (!success && reply.error().kind() != api::ApiError::Kind::Rejected) {
        std::abort();
    }
    (void)reply.error().message();
    (void)reply.error().debug();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::uint16_t const status = statuses[data[0] % statuses.size()];
    std::string_view const body(reinterpret_cast<char const*>(data + 1), size - 1);

    auto const pin = api::decode<api::projects::PinToggle>(status, body);
    refused_or_read(pin, status);
    if (pin) {
        auto const read = independently(body);
        auto const& json = read.value_or(nlohmann::json{{"pinned", pin->pinned}});
        nlohmann::json const* pinned = nullptr;
        if (json.is_object() && json.contains("pinned")) {
            pinned = &json["pinned"];
        } else if (json.is_array() && json.size() == 1) {
            pinned = &json[0];
        }
        if (!pinned || !pinned->is_boolean() || pinned->get<bool>() != pin->pinned) {
            std::abort();
        }
    }

    auto const done = api::decode<api::projects::Done>(status, body);
    refused_or_read(done, status);
    if (done) {
        auto const read = independently(body);
        auto const& json = read.value_or(nlohmann::json::object());
        if (!(json.is_object() || (json.is_array() && json.empty()))) {
            std::abort();
        }
    }
    return 0;
}
