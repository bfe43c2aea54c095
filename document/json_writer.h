#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A small JSON writer that keeps members in the order they are written, compact or indented by two
// spaces with a blank after each colon (empty arrays and objects stay "[]" and "{}").
namespace document::json {

class Writer {
public:
    explicit Writer(bool pretty = false) : pretty_(pretty) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next member of the open object.
    void key(std::string_view name);

    void string(std::string_view value);
    void null();
    void number(std::int64_t value);
    void number(std::uint64_t value);
    void boolean(bool value);
    // A string member, or null when absent.
    template <typename Optional>
    void optional_string(Optional const& value)
    {
        if (value) {
            string(*value);
        } else {
            null();
        }
    }

    std::string const& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    struct Open {
        bool has_items = false;
    };
    void before_value();
    void close(char bracket);
    void newline();

    bool pretty_;
    bool after_key_ = false;
    std::vector<Open> open_;
    std::string out_;
};

}  // namespace document::json
