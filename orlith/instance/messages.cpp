// Writing and reading the launch handoff's records.

#include "orlith/instance/messages.h"

#include "api/json/record.h"

namespace util::json {

namespace inst = orlith::instance;

// Each record is an object of exactly its fields.
template <>
struct Schema<inst::Endpoint> {
    using R = inst::Endpoint;
    static constexpr std::string_view name = "Endpoint";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{required("port", &R::port), required("secret", &R::secret)};
};
template <>
struct Codec<inst::Endpoint> : ObjectOnly<inst::Endpoint> {};

template <>
struct Schema<inst::Hello> {
    using R = inst::Hello;
    static constexpr std::string_view name = "Hello";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{required("nonce", &R::nonce)};
};
template <>
struct Codec<inst::Hello> : ObjectOnly<inst::Hello> {};

template <>
struct Schema<inst::Request> {
    using R = inst::Request;
    static constexpr std::string_view name = "Request";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{required("authentication", &R::authentication), required("activation", &R::activation)};
};
template <>
struct Codec<inst::Request> : ObjectOnly<inst::Request> {};

}  // namespace util::json

namespace orlith::instance {

namespace {

// The record alone; its own error with its place otherwise.
template <typename Record>
util::Result<Record> read_whole(std::string_view text)
{
    auto record = api::json::read_text<Record>(text);
    if (!record) {
        return util::fail(std::move(record.error().message));
    }
    return std::move(*record);
}

// The texts are the handoff's own, so nothing in them can fail the writing.
template <typename Record>
std::string written(Record const& record)
{
    util::json::Writer writer(util::json::Writer::BadText::replace);
    util::json::write_record(writer, record);
    return *std::move(writer).finish();
}

}  // namespace

std::string Endpoint::to_json() const { return written(*this); }

std::string Hello::to_json() const { return written(*this); }

std::string Request::to_json() const { return written(*this); }

util::Result<Endpoint> read_endpoint(std::string_view text) { return read_whole<Endpoint>(text); }

util::Result<Hello> read_hello(std::string_view text) { return read_whole<Hello>(text); }

util::Result<Request> read_request(std::string_view text) { return read_whole<Request>(text); }

}  // namespace orlith::instance
