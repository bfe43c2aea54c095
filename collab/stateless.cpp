#include "collab/stateless.h"
#include "util/try.h"

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace collab::room {
namespace {

// One top-level value as the reader keeps it: only the kinds the messages use are told apart.
struct Field {
    enum class Kind { string, unsigned_integer, null, other } kind;
    std::string text;
    std::uint64_t number = 0;
};

// Reads the top level of one object: each key once, nested values skipped.
class TopLevel : public nlohmann::json_sax<nlohmann::json> {
public:
    std::map<std::string, Field> fields;
    std::string error;

    bool null() override { return value({Field::Kind::null, {}}); }
    bool boolean(bool) override { return value({Field::Kind::other, {}}); }
    bool number_integer(number_integer_t n) override
    {
        if (n >= 0) {
            return number_unsigned(static_cast<number_unsigned_t>(n));
        }
        return value({Field::Kind::other, "a negative number"});
    }
    bool number_unsigned(number_unsigned_t n) override { return value({Field::Kind::unsigned_integer, {}, n}); }
    bool number_float(number_float_t, string_t const&) override { return value({Field::Kind::other, "a number that is not an integer"}); }
    bool string(string_t& s) override { return value({Field::Kind::string, s}); }
    bool binary(binary_t&) override { return value({Field::Kind::other, {}}); }
    bool start_object(std::size_t) override
    {
        if (depth_ == 0 && started_) {
            return fail("more than one value");
        }
        started_ = true;
        if (depth_ == 1) {
            nested_ = true;
        }
        ++depth_;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override
    {
        if (depth_ == 0) {
            return fail("the message is not a JSON object");
        }
        if (depth_ == 1) {
            nested_ = true;
        }
        ++depth_;
        return true;
    }
    bool end_array() override { return close(); }
    bool key(string_t& k) override
    {
        if (depth_ == 1) {
            if (fields.contains(k)) {
                return fail(fmt::format("duplicate field `{}`", k));
            }
            key_ = k;
        }
        return true;
    }
    bool parse_error(std::size_t position, std::string const&, nlohmann::detail::exception const& e) override
    {
        if (error.empty()) {
            error = fmt::format("{} at {}", e.what(), position);
        }
        return false;
    }

private:
    bool fail(std::string message)
    {
        error = std::move(message);
        return false;
    }
    bool close()
    {
        --depth_;
        if (depth_ == 1 && nested_) {
            nested_ = false;
            fields[key_] = {Field::Kind::other, "an object or array"};
        }
        return true;
    }
    bool value(Field field)
    {
        if (depth_ == 0) {
            return fail("the message is not a JSON object");
        }
        if (depth_ == 1) {
            fields[key_] = std::move(field);
        }
        return true;
    }

    int depth_ = 0;
    bool started_ = false;
    bool nested_ = false;
    std::string key_;
};

std::string invalid(std::string_view name, Field const& field, std::string_view wanted)
{
    std::string const what = !field.text.empty() && field.kind == Field::Kind::other ? field.text
                           : field.kind == Field::Kind::null                         ? "null"
                           : field.kind == Field::Kind::string                       ? "a string"
                           : field.kind == Field::Kind::unsigned_integer             ? "a number"
                                                                                     : "another kind of value";
    return fmt::format("invalid type for `{}`: {}, expected {}", name, what, wanted);
}

[[nodiscard]] std::expected<std::uint64_t, std::string> epoch_of(std::map<std::string, Field> const& fields)
{
    auto it = fields.find("epoch");
    if (it == fields.end()) {
        return std::unexpected("missing field `epoch`");
    }
    if (it->second.kind != Field::Kind::unsigned_integer) {
        return std::unexpected(invalid("epoch", it->second, "an unsigned 64-bit integer"));
    }
    return it->second.number;
}

}  // namespace

std::expected<Stateless, std::string> read_stateless(std::string_view text)
{
    TopLevel reader;
    bool const parsed = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
    if (!parsed) {
        return std::unexpected(reader.error.empty() ? std::string("the message is not JSON") : reader.error);
    }
    auto const& fields = reader.fields;
    auto type = fields.find("type");
    if (type == fields.end()) {
        return std::unexpected("missing field `type`");
    }
    if (type->second.kind != Field::Kind::string) {
        return std::unexpected(invalid("type", type->second, "a string"));
    }
    std::string const& kind = type->second.text;
    if (kind == "live") {
        auto epoch = epoch_of(fields);
        ORLITH_TRY(epoch);
        return Live{*epoch};
    }
    if (kind == "epoch") {
        auto epoch = epoch_of(fields);
        ORLITH_TRY(epoch);
        auto snapshot = fields.find("snapshot");
        if (snapshot == fields.end() || snapshot->second.kind == Field::Kind::null) {
            return Epoch{*epoch, std::nullopt};
        }
        if (snapshot->second.kind != Field::Kind::string) {
            return std::unexpected(invalid("snapshot", snapshot->second, "a string or null"));
        }
        return Epoch{*epoch, snapshot->second.text};
    }
    if (kind == "saved") {
        auto snapshot = fields.find("snapshot");
        if (snapshot == fields.end()) {
            return std::unexpected("missing field `snapshot`");
        }
        if (snapshot->second.kind != Field::Kind::string) {
            return std::unexpected(invalid("snapshot", snapshot->second, "a string"));
        }
        return Saved{snapshot->second.text};
    }
    if (kind == "too-large") {
        return TooLarge{};
    }
    if (kind == "source-changed") {
        return SourceChanged{};
    }
    if (kind == "convert-refused") {
        return ConvertRefused{};
    }
    return Other{};
}

std::string convert_message(std::string_view state_base64, std::uint64_t source_revision)
{
    // Base64 needs no escaping inside a JSON string.
    return fmt::format(R"({{"type":"convert","state":"{}","sourceRevision":{}}})", state_base64, source_revision);
}

}  // namespace collab::room
