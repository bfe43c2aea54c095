#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "api/rejection.h"
#include "util/error.h"

namespace api {

// The JSON reader's error: why a body did not read as the expected record.
struct DecodeError {
    std::string message;
};

// The HTTP client's error: a request that could not be built, sent or answered.
struct HttpError {
    enum class Kind {
        Builder,  // the request could not be built (a header value, a body); nothing was sent
        Connect,  // no connection (name resolution, refused, TLS)
        Request,  // the exchange failed after the connection was made
        Body,     // the reply's body could not be read to its end
        TooLarge, // the body passed the limit the caller set; reading stopped there
        Aborted,  // the caller abandoned the request
    };
    Kind kind;
    std::string message;
};

// The TLS layer's configuration error.
struct TlsError {
    std::string message;
};

// The error of every REST call: the service refused, could not be reached, or sent a reply this
// version cannot read.
class ApiError {
public:
    enum class Kind { Rejected, Transport, Decode };

    static ApiError rejected(Rejection rejection) { return ApiError(std::move(rejection)); }
    static ApiError transport(HttpError error) { return ApiError(std::move(error)); }
    static ApiError decode(DecodeError error) { return ApiError(std::move(error)); }

    Kind kind() const { return static_cast<Kind>(cause_.index()); }
    Rejection const* rejection() const { return std::get_if<Rejection>(&cause_); }
    HttpError const* transport_error() const { return std::get_if<HttpError>(&cause_); }
    DecodeError const* decode_error() const { return std::get_if<DecodeError>(&cause_); }

    // The text for the writer.
    std::string message() const;
    // The error's source, when it has one: the HTTP client's or the JSON reader's message.
    std::optional<std::string> source() const;
    // The display text with its source behind it, for log lines.
    util::Error to_error() const;
    // The variant and its content, for debugging: `Rejected(Rejection { status: 404, ... })`.
    std::string debug() const;

private:
    explicit ApiError(std::variant<Rejection, HttpError, DecodeError> cause) : cause_(std::move(cause)) {}
    std::variant<Rejection, HttpError, DecodeError> cause_;
};

// Why an HTTP or WebSocket client could not be built.
class HttpClientError {
public:
    enum class Kind { Tls, Build };

    static HttpClientError tls(TlsError error) { return {Kind::Tls, std::move(error.message)}; }
    static HttpClientError build(HttpError error) { return {Kind::Build, std::move(error.message)}; }

    Kind kind() const { return kind_; }
    std::string message() const;
    std::string const& source() const { return source_; }
    util::Error to_error() const;

private:
    HttpClientError(Kind kind, std::string source) : kind_(kind), source_(std::move(source)) {}
    Kind kind_;
    std::string source_;
};

// A base URL the REST client refused.
struct InvalidBaseUrl {
    std::string url;

    std::string message() const;
    std::string debug() const;
};

}  // namespace api

template <>
struct fmt::formatter<api::ApiError> : fmt::formatter<std::string_view> {
    auto format(api::ApiError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};

template <>
struct fmt::formatter<api::HttpClientError> : fmt::formatter<std::string_view> {
    auto format(api::HttpClientError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};

template <>
struct fmt::formatter<api::InvalidBaseUrl> : fmt::formatter<std::string_view> {
    auto format(api::InvalidBaseUrl const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
