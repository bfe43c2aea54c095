#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "api/json/record.h"
#include "util/json.h"

namespace api::testing_support {

// Reads `text` as T by parsing it first (the buffered mode); the error when it fails.
template <typename T>
[[nodiscard]] std::expected<T, std::string> buffered(std::string_view text)
{
    auto document = util::json::parse(text);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), text));
    }
    auto read = json::read_buffered<T>(document->root());
    if (!read) {
        return std::unexpected(read.error().message);
    }
    return std::move(*read);
}

template <typename T>
[[nodiscard]] std::expected<T, std::string> from_text(std::string_view text)
{
    auto read = json::read_text<T>(text);
    if (!read) {
        return std::unexpected(read.error().message);
    }
    return std::move(*read);
}

// A canonical text reads the same in both modes and writes back the same bytes.
template <typename T>
void expect_round_trip(std::string_view canonical)
{
    SCOPED_TRACE(std::string(canonical));
    auto const text = from_text<T>(canonical);
    ASSERT_TRUE(text) << text.error();
    auto const parsed = buffered<T>(canonical);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(*text == *parsed);
    EXPECT_EQ(json::write_json(*text), std::string(canonical));
}

// Another form of a record reads (in the modes given) to what writes back as the canonical text.
template <typename T>
void expect_reads_as(std::string_view other, std::string_view canonical, bool text_too = true)
{
    SCOPED_TRACE(std::string(other));
    auto const parsed = buffered<T>(other);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(json::write_json(*parsed), std::string(canonical));
    if (text_too) {
        auto const text = from_text<T>(other);
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(json::write_json(*text), std::string(canonical));
    }
}

// The error of each mode; a text error ends with where reading stopped, which is cut off here
// after being checked for its form.
struct Errors {
    std::string buffered;
    std::string text;
};

inline std::string without_place(std::string message)
{
    auto const digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    auto const at = message.rfind(" at line ");
    auto const column = message.rfind(" column ");
    bool const placed = at != std::string::npos && column != std::string::npos && column > at &&
                        digits(std::string_view(message).substr(at + 9, column - at - 9)) &&
                        digits(std::string_view(message).substr(column + 8));
    EXPECT_TRUE(placed) << message;
    return placed ? message.substr(0, at) : message;
}

template <typename T>
Errors errors_of(std::string_view json)
{
    auto const a = buffered<T>(json);
    auto const b = from_text<T>(json);
    EXPECT_FALSE(a) << json;
    EXPECT_FALSE(b) << json;
    return {a ? std::string("<read>") : a.error(), b ? std::string("<read>") : without_place(b.error())};
}

}  // namespace api::testing_support
