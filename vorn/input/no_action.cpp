#include "vorn/input/no_action.h"

#include <nlohmann/json.hpp>

#include "vorn/input/action_registry.h"

namespace vorn {

util::Result<Unbind> Unbind::from_json(nlohmann::json const& data)
{
    if (!data.is_string()) {
        return util::fail(fmt::format("[json.exception.type_error.302] type must be string, but is {}", data.type_name()));
    }
    return Unbind(util::SharedString(data.get_ref<std::string const&>()));
}

void Unbind::json_schema(nlohmann::json& schema)
{
    schema = nlohmann::json{{"type", "string"}, {"description", std::string(documentation)}};
}

void register_builtin_actions() { register_actions<NoAction, Unbind>(); }

}  // namespace vorn
