#include "util/json_compact.h"

namespace util::json {

void write_compact(std::string& out, Value const& value)
{
    switch (value.type) {
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Bool:
        out += value.boolean ? "true" : "false";
        return;
    case Value::Type::Number:
        out += value.text;
        return;
    case Value::Type::String:
        write_string(out, value.text);
        return;
    case Value::Type::Array:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            write_compact(out, value.items[i]);
        }
        out += ']';
        return;
    case Value::Type::Object:
        out += '{';
        for (std::size_t i = 0; i < value.members.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            write_string(out, value.members[i].key);
            out += ':';
            write_compact(out, value.members[i].value);
        }
        out += '}';
        return;
    }
}

}  // namespace util::json
