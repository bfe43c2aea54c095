// Reading every incoming frame's envelope and the service's error.

#include "realtime/link/envelope.h"

#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "api/json/reader.h"
#include "api/json/record.h"
#include "util/json_walk.h"
#include "util/try.h"

template <>
struct api::json::Schema<realtime::ServiceError> {
    using R = realtime::ServiceError;
    static constexpr std::string_view name = "ServiceError";
    static constexpr auto fields =
        std::tuple{required("code", &R::code), required("message", &R::message), optional("request_id", &R::request_id)};
};
template <>
struct api::json::Codec<realtime::ServiceError> : ObjectOnly<realtime::ServiceError> {};

namespace realtime::link {

namespace {

// A walk that looks only at the two top-level keys it needs and builds nothing else. The first
// fault is kept; the walk tells nothing past a text's first syntax fault, so a fault kept here
// stands before it, as a reader that stops at its first fault would say.
class EnvelopeReader final : public util::json::Visitor {
public:
    void scalar(util::json::Value const& value) override
    {
        using Type = util::json::Value::Type;
        if (depth_ == 0) {
            return fail(api::json::invalid_type(value, "an event").message);
        }
        if (depth_ > 1) {
            return;
        }
        auto const pending = std::exchange(pending_, Pending::None);
        if (pending == Pending::OperationId && value.is(Type::Null)) {
            return;  // null leaves the id open; a later string may still set it
        }
        if (pending != Pending::None && !value.is(Type::String)) {
            return fail(api::json::invalid_type(value, "a string").message);
        }
        if (pending == Pending::Type) {
            envelope_.type = std::string(value.text);
            has_type_ = true;
        } else if (pending == Pending::OperationId) {
            envelope_.operation_id = std::string(value.text);
        }
    }

    void key(std::string_view key) override
    {
        if (depth_ == 1) {
            if (key == "type" && !has_type_) {
                pending_ = Pending::Type;
            } else if (key == "operation_id" && !envelope_.operation_id) {
                pending_ = Pending::OperationId;
            } else {
                pending_ = Pending::None;
            }
        }
    }

    void opened(util::json::Value::Type type, std::size_t) override
    {
        std::string_view const what = type == util::json::Value::Type::Object ? "map" : "sequence";
        if (depth_ == 0 && what != "map") {
            fail(fmt::format("invalid type: {}, expected an event", what));
        } else if (depth_ == 1 && pending_ != Pending::None) {
            fail(fmt::format("invalid type: {}, expected a string", what));
        }
        ++depth_;
    }

    void closed(std::size_t) override { --depth_; }

    [[nodiscard]] std::expected<Envelope, api::DecodeError> finish(std::expected<void, util::json::Error> const& walked,
                                                                   std::string_view text)
    {
        if (error_) {
            return std::unexpected(api::DecodeError{std::move(*error_)});
        }
        if (!walked) {
            return std::unexpected(api::json::tree_error(walked.error(), text));
        }
        if (!has_type_) {
            return std::unexpected(api::DecodeError{"missing field `type`"});
        }
        return std::move(envelope_);
    }

private:
    enum class Pending { None, Type, OperationId };

    void fail(std::string message)
    {
        if (!error_) {
            error_ = std::move(message);
        }
    }

    int depth_ = 0;
    Pending pending_ = Pending::None;
    bool has_type_ = false;
    Envelope envelope_;
    std::optional<std::string> error_;
};

}  // namespace

std::expected<Envelope, api::DecodeError> read_envelope(std::string_view text)
{
    EnvelopeReader reader;
    auto const walked = util::json::walk(text, api::json::tree_options(), reader);
    return reader.finish(walked, text);
}

// The frame is judged whole: a key given twice anywhere fails it.
std::expected<ServiceError, api::DecodeError> read_service_error(std::string_view text)
{
    return api::json::read_reply<ServiceError>(text, api::json::TextRule::every_value);
}

}  // namespace realtime::link
