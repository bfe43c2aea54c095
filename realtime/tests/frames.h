#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace realtime::testing_support {

// A frame of the realtime channel for an operation, with `extra` members after its id.
inline std::string frame(std::string_view type, std::string_view id, std::string_view extra = "")
{
    return fmt::format(R"({{"type":"{}","operation_id":"{}"{}}})", type, id, extra);
}

// The type a sent frame names, or "" when it is not an object.
inline std::string type_of(std::string const& text)
{
    auto value = nlohmann::json::parse(text, nullptr, false);
    return value.is_object() ? value.value("type", "") : "";
}

}  // namespace realtime::testing_support
