// The registry of actions: building them by name, their docs, aliases and schemas.

#include "vorn/input/action_registry.h"

#include <fmt/format.h>

#include "util/fatal.h"
#include "util/json.h"
#include "util/json_writer.h"
#include "vorn/input/no_action.h"

namespace vorn {

// Collects action types in a program-wide linked list and turns that list into tables for building
// actions by name. Registration functions link nodes first; `build` then walks the list once,
// calling each node's `make`, and the remaining methods are const lookups in the tables it filled.
// Names and deprecated aliases share one table, so either builds an action, while documentation
// and deprecation messages are kept under the current name alone.
void link_action_node(ActionRegistrationNode& node, std::atomic<ActionRegistrationNode*>& head)
{
    // The exchange lets one caller through per node, even when threads race. A second push would
    // overwrite `next` and could close the list into a loop.
    if (node.linked.exchange(true)) {
        return;
    }
    ActionRegistrationNode* current = head.load(std::memory_order_relaxed);
    do {
        // A failed exchange reloads `current`, so `next` has to be set again on each round. The
        // release order publishes `next` together with the node to the acquire load in
        // `build_default`.
        node.next = current;
    } while (!head.compare_exchange_weak(current, &node, std::memory_order_release, std::memory_order_relaxed));
}

std::atomic<ActionRegistrationNode*>& registered_actions()
{
    static std::atomic<ActionRegistrationNode*> head{nullptr};
    return head;
}

ActionRegistry ActionRegistry::build_default()
{
    // Must run before the head is loaded, or nodes it links would be missed by the walk.
    register_builtin_actions();
    return build(registered_actions().load(std::memory_order_acquire));
}

ActionRegistry ActionRegistry::build(ActionRegistrationNode* head)
{
    ActionRegistry registry;
    // Nodes are pushed at the head, so the walk meets the latest registration first, and
    // `all_names_` follows that order.
    for (ActionRegistrationNode* node = head; node != nullptr; node = node->next) {
        ActionRegistration record = node->make();
        std::string const name(record.name);
        if (registry.by_name_.contains(name)) {
            util::fatal(fmt::format("Action with name `{}` already registered (it may have been registered as a "
                                    "deprecated alias of another action)",
                                    name));
        }
        ActionData const data{record.build, record.json_schema};
        registry.by_name_.emplace(name, data);
        for (std::string_view alias : record.deprecated_aliases) {
            // The action's own name is already in the table, so an alias equal to it, or listed
            // twice, also stops the program.
            if (registry.by_name_.contains(std::string(alias))) {
                util::fatal(fmt::format("Action with name `{}` already registered. `{}` is specified as a deprecated "
                                        "alias of action `{}`",
                                        alias, alias, name));
            }
            registry.by_name_.emplace(std::string(alias), data);
            // The value is a view, not a copy: the text behind `record.name` must outlive the
            // registry, as must the other stored views.
            registry.deprecated_aliases_.emplace(std::string(alias), record.name);
            registry.all_names_.push_back(alias);
        }
        // Should one type arrive under two names, the node walked last decides what `name_of`
        // returns.
        registry.by_type_.insert_or_assign(record.type_id, record.name);
        registry.all_names_.push_back(record.name);
        if (record.deprecation_message) {
            registry.deprecation_messages_.emplace(name, *record.deprecation_message);
        }
        if (record.documentation) {
            registry.documentation_.emplace(name, *record.documentation);
        }
    }
    return registry;
}

util::Result<std::unique_ptr<Action>> ActionRegistry::build_action(std::string_view name,
                                                                   util::json::Value const& data) const
{
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) {
        return util::fail(fmt::format("no action with the name \"{}\"", name));
    }
    return it->second.build(data);
}

util::Result<std::unique_ptr<Action>> ActionRegistry::build_action(std::string_view name, std::string_view data) const
{
    // The text is parsed before the name is looked up, so bad JSON under an unknown name is
    // reported as a JSON error.
    auto const read = util::json::parse(data);
    if (!read) {
        return util::fail(fmt::format("the data of \"{}\" is not JSON: {}", name, util::json::message(read.error(), data)));
    }
    return build_action(name, read->root());
}

std::optional<std::string_view> ActionRegistry::name_of(TypeId type) const
{
    auto it = by_type_.find(type);
    return it == by_type_.end() ? std::nullopt : std::optional(it->second);
}

namespace {
template <typename Map>
std::optional<std::string_view> lookup(Map const& map, std::string_view key)
{
    auto it = map.find(std::string(key));
    return it == map.end() ? std::nullopt : std::optional<std::string_view>(it->second);
}
}  // namespace

// An alias finds nothing here; pass it through `alias_target` first.
std::optional<std::string_view> ActionRegistry::documentation(std::string_view name) const
{
    return lookup(documentation_, name);
}

std::optional<std::string_view> ActionRegistry::deprecation_message(std::string_view name) const
{
    return lookup(deprecation_messages_, name);
}

std::optional<std::string_view> ActionRegistry::alias_target(std::string_view alias) const
{
    return lookup(deprecated_aliases_, alias);
}

// Empty for an unknown name, for an action without a schema and when the writer cannot finish. An
// alias gives the schema of its action.
std::optional<std::string> ActionRegistry::json_schema(std::string_view name) const
{
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) {
        return std::nullopt;
    }
    util::json::Writer schema;
    if (!it->second.json_schema(schema)) {
        return std::nullopt;
    }
    auto text = std::move(schema).finish();
    return text ? std::optional(std::move(*text)) : std::nullopt;
}

}  // namespace vorn
