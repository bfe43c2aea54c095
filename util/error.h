#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace util {

// A general error: a message with the chain of causes beneath it, for places where no specific
// error type is needed. Plain display is the outermost message; the alternate display (`{:#}`)
// joins the message and every cause with ": ".
class Error {
public:
    explicit Error(std::string message);

    // Puts `message` in front of `cause` as new context.
    static Error wrap(Error cause, std::string message);

    // The outermost message.
    std::string const& message() const { return message_; }
    // The next cause, or null at the root.
    Error const* cause() const { return cause_.get(); }
    // Every message, outermost first.
    std::vector<std::string> chain() const;
    // The alternate display: "outer: middle: root".
    std::string chain_text() const;

    Error context(std::string message) const& { return wrap(*this, std::move(message)); }
    Error context(std::string message) && { return wrap(std::move(*this), std::move(message)); }

private:
    std::string message_;
    std::shared_ptr<Error const> cause_;
};

// The result of work that can fail with a general error. It is `std::expected` in every way but
// one: dropping it unread is a compile warning, so a failure cannot go unnoticed.
template <typename T>
class [[nodiscard]] Result : public std::expected<T, Error> {
public:
    using std::expected<T, Error>::expected;
    Result(std::expected<T, Error> const& other) : std::expected<T, Error>(other) {}
    Result(std::expected<T, Error>&& other) : std::expected<T, Error>(std::move(other)) {}
};

// Wraps the error of a failed result with context; passes a success through.
template <typename T>
Result<T> with_context(Result<T> result, std::string message)
{
    if (result) {
        return result;
    }
    return std::unexpected(std::move(result.error()).context(std::move(message)));
}

// The failed result of a general error, for `return util::fail("...");`.
inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error(std::move(message))); }

}  // namespace util

namespace util {

// How error types are formatted: `{}` shows the outermost message, `{:#}` the whole chain.
struct ErrorFormatSpec {
    bool alternate = false;

    constexpr auto parse(fmt::format_parse_context& ctx)
    {
        auto it = ctx.begin();
        if (it != ctx.end() && *it == '#') {
            alternate = true;
            ++it;
        }
        return it;
    }
};

}  // namespace util

template <>
struct fmt::formatter<util::Error> : util::ErrorFormatSpec {

    template <typename FormatContext>
    auto format(util::Error const& error, FormatContext& ctx) const
    {
        if (alternate) {
            return fmt::format_to(ctx.out(), "{}", error.chain_text());
        }
        return fmt::format_to(ctx.out(), "{}", error.message());
    }
};
