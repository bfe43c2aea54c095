// Building HTTP requests and reading their replies' headers.

#include "api/http.h"

#include <algorithm>

namespace api {

namespace {

// The lengths must match as well. The casts matter: std::tolower is undefined for a negative char,
// which a byte above 0x7F can be.
bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The first match wins and later headers of the same name are ignored. The value is returned as a
// copy.
std::optional<std::string> find_header(std::vector<Header> const& headers, std::string_view name)
{
    for (auto const& header : headers) {
        if (same_name(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view method_name(Method method)
{
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Post:
        return "POST";
    case Method::Put:
        return "PUT";
    case Method::Patch:
        return "PATCH";
    case Method::Delete:
        return "DELETE";
    case Method::Head:
        return "HEAD";
    }
    return "GET";
}

// Tab, space and everything above pass, bytes from 0x80 included, except DEL. CR and LF are
// refused, so a value cannot begin a new header line. An empty value is valid.
bool valid_header_value(std::string_view value)
{
    return std::ranges::all_of(value, [](char c) {
        auto const byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
    });
}

bool valid_header_name(std::string_view name)
{
    static constexpr std::string_view token_marks = "!#$%&'*+-.^_`|~";
    // The empty name needs its own test, since all_of is true for an empty range.
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || token_marks.find(c) != std::string_view::npos;
    });
}

// Adds to the query already in the URL, so calls can be chained: "limit=50" followed by
// destination gives "limit=50&destination=existing_project". Name and value are encoded; the
// separators are not.
Request& Request::query(std::string_view name, std::string_view value)
{
    std::string query(url_.query().value_or(""));
    if (!query.empty()) {
        query += '&';
    }
    util::url::append_form_encoded(query, name);
    query += '=';
    util::url::append_form_encoded(query, value);
    url_ = url_.with_query(query);
    return *this;
}

// Appends without replacing an earlier header of that name, and checks nothing; problem() does
// that later.
Request& Request::header(std::string name, std::string value, bool sensitive)
{
    headers_.push_back(Header{std::move(name), std::move(value), sensitive});
    return *this;
}

Request& Request::bearer(std::string_view token)
{
    return header("Authorization", "Bearer " + std::string(token), true);
}

Request& Request::json_body(std::string text)
{
    // A Content-Type set earlier is kept, so a different type must be set before this call; set
    // afterwards, it would be a second header.
    if (!header_value("Content-Type")) {
        header("Content-Type", "application/json");
    }
    body_ = std::move(text);
    return *this;
}

Request& Request::body(std::string bytes)
{
    body_ = std::move(bytes);
    return *this;
}

Request& Request::fail(std::string reason)
{
    // Only the first reason is kept, so later failures in a chain do not hide where it began.
    if (!failure_) {
        failure_ = std::move(reason);
    }
    return *this;
}

std::optional<std::string> Request::header_value(std::string_view name) const { return find_header(headers_, name); }

// Collects what the chained setters could not report. A recorded failure comes before the header
// checks, and nullopt means that none of these found a fault.
std::optional<HttpError> Request::problem() const
{
    if (failure_) {
        return HttpError{HttpError::Kind::Builder, "builder error: " + *failure_};
    }
    for (auto const& header : headers_) {
        if (!valid_header_name(header.name)) {
            return HttpError{HttpError::Kind::Builder, "builder error: invalid HTTP header name"};
        }
        // The value itself is never quoted here: it may be the bearer token.
        if (!valid_header_value(header.value)) {
            return HttpError{HttpError::Kind::Builder,
                             fmt::format("builder error: the value of the header {} is not valid", header.name)};
        }
    }
    return std::nullopt;
}

std::optional<std::string> Response::header_value(std::string_view name) const { return find_header(headers, name); }

}  // namespace api
