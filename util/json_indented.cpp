// Writing a strict JSON tree in the indented form people read.

#include "util/json_indented.h"

#include "util/json_compact.h"

namespace util::json {

namespace {

// Walks the tree recursively, passing down how many containers enclose the value, which sets the
// indent of each line it starts. Scalars go to the compact writer, and write_indented starts the
// walk at depth 0.
void write_at(std::string& out, Value const& value, int step, std::size_t depth)
{
    // With a `step` of 2, level 3 gives a newline and six spaces. `step` must not be negative,
    // since the cast would make it a huge count.
    auto new_line = [&](std::size_t level) {
        out += '\n';
        out.append(level * static_cast<std::size_t>(step), ' ');
    };
    switch (value.type) {
    case Value::Type::Null:
    case Value::Type::Bool:
    case Value::Type::Number:
    case Value::Type::String:
        // A scalar reads the same in either form.
        write_compact(out, value);
        return;
    case Value::Type::Array:
        if (value.items.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            // The comma comes before the line break, so it ends the previous item's line.
            out += i > 0 ? "," : "";
            new_line(depth + 1);
            write_at(out, value.items[i], step, depth + 1);
        }
        new_line(depth);
        out += ']';
        return;
    case Value::Type::Object:
        if (value.members.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        for (std::size_t i = 0; i < value.members.size(); ++i) {
            out += i > 0 ? "," : "";
            new_line(depth + 1);
            write_string(out, value.members[i].key);
            out += ": ";
            write_at(out, value.members[i].value, step, depth + 1);
        }
        // Back at the container's own depth, so the brace lines up with the line that opened it.
        new_line(depth);
        out += '}';
        return;
    }
}

}  // namespace

void write_indented(std::string& out, Value const& value, int step)
{
    write_at(out, value, step, 0);
}

}  // namespace util::json
