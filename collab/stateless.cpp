// Reading and writing the JSON messages of a room's stateless frames.

#include "collab/stateless.h"

#include <map>

#include <fmt/format.h>

#include "api/json/reader.h"
#include "util/json_walk.h"
#include "util/try.h"

namespace collab::room {
namespace {

// One top-level value as the reader keeps it: only the kinds the messages use are told apart.
struct Field {
    // The kind decides what the other members mean: text is the contents of a string, or for other
    // a description used in error messages; number counts only for unsigned_integer.
    enum class Kind { string, unsigned_integer, null, other } kind;
    std::string text;
    std::uint64_t number = 0;
};

// Reads the top level of one object: each key once, nested values skipped. The first fault is
// kept; the walk tells nothing past a text's first syntax fault, so one kept here comes before it.
class TopLevel final : public util::json::Visitor {
public:
    // The transparent comparison lets a string_view be looked up without building a std::string.
    std::map<std::string, Field, std::less<>> fields;
    std::string error;

    void scalar(util::json::Value const& value) override
    {
        using Type = util::json::Value::Type;
        switch (value.type) {
        case Type::Null:
            return keep({Field::Kind::null, {}});
        case Type::String:
            return keep({Field::Kind::string, std::string(value.text)});
        case Type::Number:
            // The unsigned reading is tried first, so 7 is kept as a number, while -3 falls
            // through to "a negative number" and 1.5 to the last case. Both remain usable only as
            // error text.
            if (auto const number = value.as_unsigned()) {
                return keep({Field::Kind::unsigned_integer, {}, *number});
            }
            if (value.is_integer_token() && value.as_signed()) {
                return keep({Field::Kind::other, "a negative number"});
            }
            return keep({Field::Kind::other, "a number that is not an integer"});
        default:
            return keep({Field::Kind::other, {}});
        }
    }
    void opened(util::json::Value::Type type, std::size_t) override
    {
        // The walk goes on after this fault. Elements of a top-level array are then stored under
        // an empty key, which does no harm because read_stateless checks the error before the
        // fields.
        if (depth_ == 0 && type != util::json::Value::Type::Object) {
            fail("the message is not a JSON object");
        }
        ++depth_;
    }
    void closed(std::size_t) override
    {
        --depth_;
        // Back at depth 1, a direct member has just ended. In {"a":{"b":1}} the inner object
        // raises the depth to 2, so b and its 1 are ignored; its end stores a as "an object or
        // array". The outer end reaches 0 and stores nothing.
        if (depth_ == 1) {
            fields[key_] = {Field::Kind::other, "an object or array"};
        }
    }
    void key(std::string_view key) override
    {
        if (depth_ == 1) {
            // The earlier value is already in fields when its key comes round again, so the repeat
            // is caught here, before the new value overwrites it.
            if (fields.contains(key)) {
                fail(fmt::format("duplicate field `{}`", key));
            }
            key_ = key;
        }
    }

private:
    void fail(std::string message)
    {
        if (error.empty()) {
            error = std::move(message);
        }
    }
    void keep(Field field)
    {
        // A scalar at depth 0 is the whole message, such as a bare "live"; one deeper than 1
        // belongs to a nested value and is dropped.
        if (depth_ == 0) {
            fail("the message is not a JSON object");
        } else if (depth_ == 1) {
            fields[key_] = std::move(field);
        }
    }

    // The number of objects and arrays now open; 1 means directly inside the outermost one.
    int depth_ = 0;
    // The latest top-level key. Nested keys leave it alone, so it still names the right member
    // when a nested value closes.
    std::string key_;
};

std::string invalid(std::string_view name, Field const& field, std::string_view wanted)
{
    // The kind is tested along with the text so that a received string is called "a string" and
    // never quoted. An epoch of -1 gives "invalid type for `epoch`: a negative number, expected an
    // unsigned 64-bit integer".
    std::string const what = !field.text.empty() && field.kind == Field::Kind::other ? field.text
                           : field.kind == Field::Kind::null                         ? "null"
                           : field.kind == Field::Kind::string                       ? "a string"
                           : field.kind == Field::Kind::unsigned_integer             ? "a number"
                                                                                     : "another kind of value";
    return fmt::format("invalid type for `{}`: {}, expected {}", name, what, wanted);
}

[[nodiscard]] std::expected<std::uint64_t, std::string> epoch_of(std::map<std::string, Field, std::less<>> const& fields)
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
    auto const walked = util::json::walk(text, api::json::tree_options(), reader);
    // The reader's fault goes first because it lies earlier in the text: for [1 the answer is that
    // the message is not an object, not that the array is unfinished. Both checks must precede any
    // lookup, as a broken text leaves fields incomplete.
    if (!reader.error.empty()) {
        return std::unexpected(reader.error);
    }
    if (!walked) {
        return std::unexpected(api::json::tree_error(walked.error(), text).message);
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
        // A missing snapshot and a null one mean the same here, whereas "saved" below rejects
        // both.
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
    // An unknown type is not an error, and its other fields go unchecked; duplicates and syntax
    // faults have been refused by now.
    return Other{};
}

// The state is inserted as it stands, so it must really be base64: a quote or backslash would
// break the JSON. Doubled braces are fmt's escape for single ones; "AAA=" and 5 give
// {"type":"convert","state":"AAA=","sourceRevision":5}.
std::string convert_message(std::string_view state_base64, std::uint64_t source_revision)
{
    // Base64 needs no escaping inside a JSON string.
    return fmt::format(R"({{"type":"convert","state":"{}","sourceRevision":{}}})", state_base64, source_revision);
}

}  // namespace collab::room
