// Reading a refused call's status and the service's error envelope.

#include "api/rejection.h"

#include <array>
#include <tuple>
#include <utility>

#include "api/json/record.h"

namespace api::rejection {

namespace {

// Turns a refused reply into a Rejection, then gives it a meaning and two printable forms. The
// body is read through the private envelope structs and their field tables, and its strings are
// moved into the result, so those structs live only during that call. The reason and both texts
// are worked out afresh from the stored fields on each call.
struct EnvelopeError {
    std::string code;
    std::string message;
    std::string request_id;
};

struct Envelope {
    EnvelopeError error;
};

}  // namespace
}  // namespace api::rejection

namespace util::json {

// These tables must be declared before from_response uses the envelope reader, which is why the
// namespace is closed and reopened around them.
template <>
struct Schema<api::rejection::EnvelopeError> {
    using R = api::rejection::EnvelopeError;
    static constexpr std::string_view name = "EnvelopeError";
    static constexpr auto fields =
        std::tuple{required("code", &R::code), required("message", &R::message), required("request_id", &R::request_id)};
};

// A refusal's body is judged whole: one that holds a key twice anywhere names no reason.
template <>
struct Schema<api::rejection::Envelope> {
    static constexpr std::string_view name = "Envelope";
    static constexpr auto fields = std::tuple{required("error", &api::rejection::Envelope::error)};
    static constexpr TextRule document = TextRule::every_value;
};

}  // namespace util::json

namespace api::rejection {

Rejection Rejection::from_response(std::uint16_t status, std::string_view body)
{
    Rejection rejection{.status = status};
    // All three strings are required, so an envelope lacking only request_id also leaves code and
    // message absent; the status is kept either way.
    auto envelope = json::read_reply<Envelope>(body);
    if (!envelope) {
        return rejection;
    }
    rejection.code = std::move(envelope->error.code);
    rejection.message = std::move(envelope->error.message);
    rejection.request_id = std::move(envelope->error.request_id);
    return rejection;
}

Reason Rejection::reason() const
{
    // Keep the size equal to the number of rows: a larger one would add an empty code that maps to
    // the first Reason, AuthenticationFailed.
    static constexpr std::array<std::pair<std::string_view, Reason>, 6> by_code{{
        {"authentication_failed", Reason::AuthenticationFailed},
        {"not_found", Reason::NotFound},
        {"content_not_found", Reason::NotFound},
        {"page_changed", Reason::PageChanged},
        {"page_live", Reason::PageLive},
        {"invalid_page_content", Reason::InvalidPageContent},
    }};
    if (code) {
        for (auto const& [known, reason] : by_code) {
            if (*code == known) {
                return reason;
            }
        }
    }
    // Reached with no code or an unlisted one, so a 404 carrying page_live is PageLive, but a 404
    // with an unlisted code is NotFound. Unavailable comes only from here.
    switch (status) {
    case 401:
        return Reason::AuthenticationFailed;
    case 404:
        return Reason::NotFound;
    case 503:
        return Reason::Unavailable;
    default:
        return Reason::Other;
    }
}

std::string Rejection::display() const
{
    std::string text = fmt::format("Orlith refused the request (HTTP {}", status);
    if (code) {
        text += fmt::format(", {}", *code);
    }
    if (request_id) {
        text += fmt::format(", request {}", *request_id);
    }
    text += ")";
    return text;
}

namespace {

std::string debug_text(std::optional<std::string> const& text)
{
    // The {:?} format quotes and escapes the text, so a present "None" differs from an absent
    // value.
    return text ? fmt::format("Some({:?})", *text) : std::string("None");
}

}  // namespace

std::string Rejection::debug() const
{
    // Doubled braces print as single ones. Unlike display, this includes the service's message.
    return fmt::format("Rejection {{ status: {}, code: {}, message: {}, request_id: {} }}", status, debug_text(code),
                       debug_text(message), debug_text(request_id));
}

std::string_view reason_name(Reason reason)
{
    switch (reason) {
    case Reason::AuthenticationFailed:
        return "AuthenticationFailed";
    case Reason::NotFound:
        return "NotFound";
    case Reason::PageChanged:
        return "PageChanged";
    case Reason::PageLive:
        return "PageLive";
    case Reason::InvalidPageContent:
        return "InvalidPageContent";
    case Reason::Unavailable:
        return "Unavailable";
    case Reason::Other:
        return "Other";
    }
    // Reached only by a value outside the enumerators.
    return "Other";
}

}  // namespace api::rejection
