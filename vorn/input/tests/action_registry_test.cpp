// The action registry.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vorn/input/action_registry.h"
#include "vorn/input/no_action.h"
#include "vorn/input/tests/test_actions.h"

namespace vorn {
namespace {

using namespace test_actions;

// Tests the action registry: building actions and schemas from JSON, looking up aliases and
// deprecations, and stopping on a name used twice. The first test goes through the program-wide
// registrations, while the others build a registry from just the types they list, so the
// deliberately clashing actions here stay out of the default one.
struct Renamed : TypedAction<Renamed> {
    static constexpr std::string_view action_name = "editor::Renamed";
    static constexpr std::string_view deprecated_aliases[] = {"editor::OldName"};
    static constexpr std::string_view deprecation_message = "use editor::Renamed";
};
// A separate type with the name of Undo, for the clash between two action names.
struct ClashesWithUndo : TypedAction<ClashesWithUndo> {
    static constexpr std::string_view action_name = "editor::Undo";
};
// Its own name is free; only the alias collides, which must give the longer message.
struct AliasClashes : TypedAction<AliasClashes> {
    static constexpr std::string_view action_name = "editor::Other";
    static constexpr std::string_view deprecated_aliases[] = {"editor::Undo"};
};

// The statics belong to one instantiation, so each type list has its own head and nodes. The nodes
// must be static because the list links them in place.
template <typename... A>
ActionRegistry registry_of()
{
    static std::atomic<ActionRegistrationNode*> head{nullptr};
    static ActionRegistrationNode nodes[] = {ActionRegistrationNode{&detail::make_registration<A>}...};
    for (auto& node : nodes) {
        link_action_node(node, head);
    }
    return ActionRegistry::build(head.load());
}

TEST(ActionRegistryTest, BuiltInsAreRegisteredAndBuiltFromJson)
{
    register_actions<Undo, GoTo>();
    register_actions<Undo>();  // a second call links nothing twice
    ActionRegistry const registry = ActionRegistry::build_default();
    // The test itself registers only Undo and GoTo, so this shows that the built-in actions come
    // with the default registry.
    EXPECT_TRUE(registry.contains("ardo::NoAction"));
    EXPECT_TRUE(registry.contains("editor::Undo"));
    EXPECT_EQ(registry.name_of(TypeId::of<Unbind>()), "ardo::Unbind");
    EXPECT_EQ(registry.documentation("ardo::NoAction"), NoAction::documentation);

    // NoAction carries no data, so an object and a bare number both build it.
    auto no_action = registry.build_action("ardo::NoAction", R"({"any": 1})");
    ASSERT_TRUE(no_action);
    EXPECT_TRUE((*no_action)->partial_eq(NoAction{}));
    EXPECT_TRUE(registry.build_action("ardo::NoAction", "3"));

    auto unbind = registry.build_action("ardo::Unbind", R"("editor::NewLine")");
    ASSERT_TRUE(unbind);
    EXPECT_TRUE((*unbind)->partial_eq(Unbind("editor::NewLine")));
    auto const not_a_name = registry.build_action("ardo::Unbind", "{}");
    ASSERT_FALSE(not_a_name);
    EXPECT_EQ(not_a_name.error().message(), "type must be string, but is object");
    // The closing quote is left out on purpose: the text is 16 characters long, and the error
    // points at column 16, where the input ends.
    auto const not_json = registry.build_action("ardo::Unbind", R"("editor::NewLine)");
    ASSERT_FALSE(not_json);
    EXPECT_EQ(not_json.error().message(), "the data of \"ardo::Unbind\" is not JSON: EOF while parsing a string at line 1 column 16");

    auto go_to = registry.build_action("editor::GoTo", "3");
    // The data is valid JSON, but GoTo cannot be built from it, which is reported apart from the
    // unknown name tried next.
    ASSERT_FALSE(go_to);
    EXPECT_EQ(go_to.error().message(), "editor::GoTo cannot be built from JSON");
    EXPECT_FALSE(registry.build_action("editor::Missing", "null"));

    auto schema = registry.json_schema("ardo::Unbind");
    ASSERT_TRUE(schema);
    // Parsing the schema instead of comparing its text keeps the test independent of key order and
    // spacing.
    auto const read = nlohmann::json::parse(*schema);
    EXPECT_EQ(read["type"], "string");
    EXPECT_EQ(read["description"], std::string(Unbind::documentation));
    EXPECT_FALSE(registry.json_schema("ardo::NoAction"));
}

TEST(ActionRegistryTest, AliasesAndDeprecations)
{
    ActionRegistry const registry = registry_of<Renamed, Undo>();
    EXPECT_TRUE(registry.contains("editor::OldName"));
    EXPECT_EQ(registry.alias_target("editor::OldName"), "editor::Renamed");
    EXPECT_EQ(registry.deprecation_message("editor::Renamed"), "use editor::Renamed");
    // Walk order is the reverse of linking; each action's aliases come before its name.
    EXPECT_EQ(registry.all_names(),
              (std::vector<std::string_view>{"editor::Undo", "editor::OldName", "editor::Renamed"}));
}

TEST(ActionRegistryDeathTest, ANameRegisteredTwiceStopsTheProgram)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments. Each statement runs in a child process, so its abort does not end the
    // test run.
    EXPECT_DEATH((registry_of<Undo, ClashesWithUndo>()), "Action with name `editor::Undo` already registered");
    // Undo is linked last and so walked first; its name is already taken when the alias of
    // AliasClashes arrives.
    EXPECT_DEATH((registry_of<AliasClashes, Undo>()),
                 "Action with name `editor::Undo` already registered. `editor::Undo` is specified as a deprecated "
                 "alias of action `editor::Other`");
}

}  // namespace
}  // namespace vorn
