#include "realtime/link/envelope.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "api/json/reader.h"
#include "api/json/record.h"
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

using Json = nlohmann::json;

// A SAX reader that looks only at the two top-level keys it needs and builds nothing else.
class EnvelopeReader final : public nlohmann::json_sax<Json> {
public:
    bool null() override
    {
        if (depth_ == 1 && pending_ == Pending::OperationId) {
            pending_ = Pending::None;  // null leaves the id open; a later string may still set it
            return true;
        }
        return scalar(Json(nullptr));
    }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, string_t const&) override { return scalar(Json(value)); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool string(string_t& value) override
    {
        if (depth_ == 0) {
            return fail(api::json::invalid_type(api::json::Value(value), "an event").message);
        }
        if (depth_ == 1) {
            if (pending_ == Pending::Type) {
                envelope_.type = std::move(value);
                has_type_ = true;
            } else if (pending_ == Pending::OperationId) {
                envelope_.operation_id = std::move(value);
            }
            pending_ = Pending::None;
        }
        return true;
    }

    bool key(string_t& key) override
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
        return true;
    }

    bool start_object(std::size_t) override { return open("map"); }
    bool start_array(std::size_t) override { return open("sequence"); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error) override
    {
        if (!error_) {
            std::string_view what = error.what();
            if (auto end = what.find("] "); what.starts_with("[json.exception") && end != std::string_view::npos) {
                what.remove_prefix(end + 2);
            }
            error_ = std::string(what);
        }
        return false;
    }

    [[nodiscard]] std::expected<Envelope, api::DecodeError> finish(bool parsed)
    {
        if (!parsed || error_) {
            return std::unexpected(api::DecodeError{error_.value_or("the frame is not JSON")});
        }
        if (!has_type_) {
            return std::unexpected(api::DecodeError{"missing field `type`"});
        }
        return std::move(envelope_);
    }

private:
    enum class Pending { None, Type, OperationId };

    bool scalar(Json const& value)
    {
        if (depth_ == 0) {
            return fail(api::json::invalid_type(value, "an event").message);
        }
        if (depth_ == 1 && pending_ != Pending::None) {
            return fail(api::json::invalid_type(value, "a string").message);
        }
        return true;
    }

    bool open(std::string_view what)
    {
        if (depth_ == 0 && what != "map") {
            return fail(fmt::format("invalid type: {}, expected an event", what));
        }
        if (depth_ == 1 && pending_ != Pending::None) {
            return fail(fmt::format("invalid type: {}, expected a string", what));
        }
        if (depth_ >= api::json::max_depth) {
            return fail("recursion limit exceeded");
        }
        ++depth_;
        return true;
    }

    bool close()
    {
        --depth_;
        return true;
    }

    bool fail(std::string message)
    {
        if (!error_) {
            error_ = std::move(message);
        }
        return false;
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
    bool const parsed = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
    return reader.finish(parsed);
}

// The frame is judged whole: a key given twice anywhere fails it.
std::expected<ServiceError, api::DecodeError> read_service_error(std::string_view text)
{
    return api::json::read_reply<ServiceError>(text, api::json::Document::every_value);
}

}  // namespace realtime::link
