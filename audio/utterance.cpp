#include "audio/utterance.h"

#include <optional>

#include <nlohmann/json.hpp>

namespace audio {

namespace {

// Follows the parse event by event, so that duplicate fields are seen (a DOM keeps only one) and
// nothing but the two strings is ever stored.
class Reader {
public:
    using json = nlohmann::json;

    std::optional<std::string> error;

    bool null() { return value("null"); }
    bool boolean(bool) { return value("a boolean"); }
    bool number_integer(json::number_integer_t) { return value("a number"); }
    bool number_unsigned(json::number_unsigned_t) { return value("a number"); }
    bool number_float(json::number_float_t, std::string const&) { return value("a number"); }
    bool binary(json::binary_t&) { return value("binary"); }
    bool string(std::string& text)
    {
        if (depth_ != 1) {
            return depth_ > 1 || fail("the reply is a string, not an object");
        }
        std::optional<std::string>* slot = nullptr;
        if (top_ == Top::Array) {
            if (items_ >= 2) {
                return fail("the reply's array has more than two items");
            }
            slot = items_++ == 0 ? &id_ : &text_;
        } else {
            slot = field_;
        }
        if (slot != nullptr) {
            *slot = std::move(text);
        }
        return true;
    }
    bool start_object(std::size_t) { return open(Top::Object); }
    bool start_array(std::size_t) { return open(Top::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name)
    {
        if (depth_ != 1) {
            return true;
        }
        field_ = nullptr;
        if (name == "id" || name == "text") {
            std::optional<std::string>& slot = name == "id" ? id_ : text_;
            if (slot || (name == "id" ? seen_id_ : seen_text_)) {
                return fail("the field \"" + name + "\" appears twice");
            }
            (name == "id" ? seen_id_ : seen_text_) = true;
            field_ = &slot;
            field_name_ = name;
        }
        return true;
    }
    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& e)
    {
        return fail(std::string("the reply is not JSON: ") + e.what());
    }

    std::expected<Utterance, std::string> result()
    {
        if (error) {
            return std::unexpected(*error);
        }
        if (top_ == Top::Array && items_ != 2) {
            return std::unexpected(std::string("the reply's array does not have two items"));
        }
        if (!id_) {
            return std::unexpected(std::string("the field \"id\" is missing"));
        }
        if (!text_) {
            return std::unexpected(std::string("the field \"text\" is missing"));
        }
        return Utterance{std::move(*id_), std::move(*text_)};
    }

private:
    enum class Top { None, Object, Array };

    bool fail(std::string message)
    {
        if (!error) {
            error = std::move(message);
        }
        return false;
    }

    // A value other than a string: fine anywhere inside an ignored field, wrong where a string
    // must be.
    bool value(std::string_view what)
    {
        if (depth_ == 0) {
            return fail("the reply is " + std::string(what) + ", not an object");
        }
        if (depth_ == 1 && top_ == Top::Array) {
            return fail("the reply's array holds " + std::string(what) + ", not a string");
        }
        if (depth_ == 1 && field_ != nullptr) {
            return fail("the field \"" + field_name_ + "\" is not a string");
        }
        return true;
    }

    bool open(Top kind)
    {
        if (depth_ == 0) {
            top_ = kind;
        } else if (!value(kind == Top::Object ? "an object" : "an array")) {
            return false;
        }
        ++depth_;
        return true;
    }

    bool close()
    {
        --depth_;
        if (depth_ == 1) {
            field_ = nullptr;
        }
        return true;
    }

    Top top_ = Top::None;
    int depth_ = 0;
    std::size_t items_ = 0;
    std::optional<std::string> id_;
    std::optional<std::string> text_;
    bool seen_id_ = false;
    bool seen_text_ = false;
    std::optional<std::string>* field_ = nullptr;
    std::string field_name_;
};

}  // namespace

std::expected<Utterance, std::string> read_utterance(std::string_view body)
{
    Reader reader;
    bool const parsed = nlohmann::json::sax_parse(body, &reader, nlohmann::json::input_format_t::json, true);
    if (!parsed && !reader.error) {
        return std::unexpected(std::string("the reply is not JSON"));
    }
    return reader.result();
}

}  // namespace audio
