#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "api/error.h"
#include "api/url.h"

// An HTTP request as the program builds it and the reply as it arrives.
namespace api {

enum class Method { Get, Post, Put, Patch, Delete, Head };

std::string_view method_name(Method method);

struct Header {
    std::string name;
    std::string value;
    // Sensitive values (the bearer token) never show in debug output or logs.
    bool sensitive = false;
};

class Request {
public:
    Request(Method method, Url url) : method_(method), url_(std::move(url)) {}

    // Appends one form-encoded pair to the URL's query.
    Request& query(std::string_view name, std::string_view value);
    Request& header(std::string name, std::string value, bool sensitive = false);
    // Authorization "Bearer " followed by the token, exactly, marked sensitive.
    Request& bearer(std::string_view token);
    // A JSON body (compact text); Content-Type becomes "application/json" unless already set.
    Request& json_body(std::string text);
    Request& body(std::string bytes);
    // Marks the request as one that could not be built: it fails with a builder error and
    // nothing is sent.
    Request& fail(std::string reason);

    Method method() const { return method_; }
    Url const& url() const { return url_; }
    std::vector<Header> const& headers() const { return headers_; }
    std::optional<std::string> const& body() const { return body_; }
    std::optional<std::string> header_value(std::string_view name) const;

    // Why this request cannot be sent (a header value that is not valid, a body that could not be
    // written), or none.
    std::optional<HttpError> problem() const;

private:
    Method method_;
    Url url_;
    std::vector<Header> headers_;
    std::optional<std::string> body_;
    std::optional<std::string> failure_;
};

struct Response {
    std::uint16_t status = 0;
    std::vector<Header> headers;
    std::string body;

    std::optional<std::string> header_value(std::string_view name) const;
};

// True for bytes a header value may hold: visible ASCII, blank, tab and bytes above 0x7F.
bool valid_header_value(std::string_view value);
bool valid_header_name(std::string_view name);

}  // namespace api

// The debug form: sensitive header values are shown as "Sensitive".
template <>
struct fmt::formatter<api::Request> : fmt::formatter<std::string_view> {
    auto format(api::Request const& request, fmt::format_context& ctx) const
    {
        std::string text = fmt::format("Request {{ method: {}, url: {:?}, headers: {{", api::method_name(request.method()),
                                       request.url().text());
        bool first = true;
        for (auto const& header : request.headers()) {
            text += fmt::format("{}{:?}: ", first ? "" : ", ", header.name);
            text += header.sensitive ? std::string("Sensitive") : fmt::format("{:?}", header.value);
            first = false;
        }
        text += "} }";
        return fmt::formatter<std::string_view>::format(text, ctx);
    }
};
