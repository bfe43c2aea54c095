#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/error.h"
#include "util/try.h"
#include "vorn/input/action.h"

namespace util::json {
struct Value;
class Writer;
}  // namespace util::json

namespace vorn {

using BuildActionFn = util::Result<std::unique_ptr<Action>> (*)(util::json::Value const& data);
// Writes the JSON schema of the action's data; false (having written nothing) for actions without
// data.
using ActionSchemaFn = bool (*)(util::json::Writer& schema);

// What the registry knows of one action type.
struct ActionRegistration {
    std::string_view name;
    TypeId type_id;
    BuildActionFn build;
    ActionSchemaFn json_schema;
    std::vector<std::string_view> deprecated_aliases;
    std::optional<std::string_view> deprecation_message;
    std::optional<std::string_view> documentation;
};

// One node per action type in the program-wide list of registrations. Linking is lock-free and
// idempotent, so registration functions may run more than once and from any thread.
struct ActionRegistrationNode {
    ActionRegistration (*make)();
    ActionRegistrationNode* next = nullptr;
    std::atomic<bool> linked{false};
};

// Pushes the node at the head of `head`'s list (at most once).
void link_action_node(ActionRegistrationNode& node, std::atomic<ActionRegistrationNode*>& head);
// The program-wide list the application's registry is built from.
std::atomic<ActionRegistrationNode*>& registered_actions();

namespace detail {

template <typename A>
util::Result<std::unique_ptr<Action>> build_action(util::json::Value const& data)
{
    if constexpr (requires { A::from_json(data); }) {
        auto built = A::from_json(data);
        ORLITH_TRY(built);
        return std::make_unique<A>(std::move(*built));
    } else if constexpr (requires { A::json_buildable; }) {
        static_assert(!A::json_buildable, "an action buildable from JSON defines from_json");
        return util::fail(std::string(action_name_of<A>()) + " cannot be built from JSON");
    } else {
        return std::make_unique<A>();
    }
}

template <typename A>
bool action_schema(util::json::Writer& schema)
{
    if constexpr (requires { A::json_schema(schema); }) {
        A::json_schema(schema);
        return true;
    } else {
        return false;
    }
}

template <typename A>
ActionRegistration make_registration()
{
    ActionRegistration record{action_name_of<A>(), TypeId::of<A>(), &build_action<A>, &action_schema<A>, {}, {}, {}};
    if constexpr (requires { A::documentation; }) {
        record.documentation = A::documentation;
    }
    if constexpr (requires { A::deprecated_aliases; }) {
        record.deprecated_aliases.assign(std::begin(A::deprecated_aliases), std::end(A::deprecated_aliases));
    }
    if constexpr (requires { A::deprecation_message; }) {
        record.deprecation_message = A::deprecation_message;
    }
    return record;
}

template <typename A>
inline ActionRegistrationNode registration_node{&make_registration<A>};

}  // namespace detail

// Registers action types with the program. Every library calls this for its actions from its
// registration function, which start-up runs before the application is created: an explicit call
// cannot be dropped by the linker the way an unreferenced static registrar in a static library can.
template <typename... A>
void register_actions()
{
    (link_action_node(detail::registration_node<A>, registered_actions()), ...);
}

// Every registered action: by name (deprecated aliases included), by type, and the documentation.
// Built once, with the application, and read-only afterwards.
class ActionRegistry {
public:
    struct ActionData {
        BuildActionFn build;
        ActionSchemaFn json_schema;
    };

    // The registry of every action registered with the program, the built-in ones included.
    static ActionRegistry build_default();
    // The registry of one list; stops the program when a name or alias is registered twice.
    static ActionRegistry build(ActionRegistrationNode* head);

    // Builds the named action from its JSON data.
    util::Result<std::unique_ptr<Action>> build_action(std::string_view name, util::json::Value const& data) const;
    // The same from the data's JSON text; fails when the text is not JSON.
    util::Result<std::unique_ptr<Action>> build_action(std::string_view name, std::string_view data) const;
    std::optional<std::string_view> name_of(TypeId type) const;
    bool contains(std::string_view name) const { return by_name_.contains(std::string(name)); }
    std::vector<std::string_view> const& all_names() const { return all_names_; }
    std::optional<std::string_view> documentation(std::string_view name) const;
    std::optional<std::string_view> deprecation_message(std::string_view name) const;
    // The name an alias stands for.
    std::optional<std::string_view> alias_target(std::string_view alias) const;
    // The JSON schema of the named action's data, as compact JSON text.
    std::optional<std::string> json_schema(std::string_view name) const;

private:
    std::unordered_map<std::string, ActionData> by_name_;
    std::unordered_map<TypeId, std::string_view> by_type_;
    std::vector<std::string_view> all_names_;
    std::unordered_map<std::string, std::string_view> deprecated_aliases_;
    std::unordered_map<std::string, std::string_view> deprecation_messages_;
    std::unordered_map<std::string, std::string_view> documentation_;
};

}  // namespace vorn
