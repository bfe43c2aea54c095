// The built-in actions that remove bindings.

#include "vorn/input/no_action.h"

#include "util/json.h"
#include "util/json_writer.h"
#include "vorn/input/action_registry.h"

namespace vorn {

namespace {

// Reads an Unbind from keymap JSON, writes the schema that describes it, and registers the two
// built-in actions. The helper here only supplies the type word for the error text of a failed
// read.
std::string_view type_name(util::json::Value::Type type)
{
    using Type = util::json::Value::Type;
    switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    }
    return "value";
}

}  // namespace

util::Result<Unbind> Unbind::from_json(util::json::Value const& data)
{
    // Only the JSON type is checked: "editor::NewLine" is taken as it stands, while {} fails with
    // "type must be string, but is object".
    if (!data.is(util::json::Value::Type::String)) {
        return util::fail(fmt::format("type must be string, but is {}", type_name(data.type)));
    }
    return Unbind(util::SharedString(data.text));
}

void Unbind::json_schema(util::json::Writer& schema)
{
    schema.begin_object().key("type").string("string").key("description").string(documentation).end_object();
}

void register_builtin_actions() { register_actions<NoAction, Unbind>(); }

}  // namespace vorn
