// The bridge on a private bus daemon standing in for the accessibility bus, with a registry of the
// test's own: embedding, waiting for assistive technology, the signals an update sends and the
// actions clients perform.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <systemd/sd-bus.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_bridge.h"
#include "vorn_linux/a11y/atspi_connection.h"
#include "testing/log/test_log.h"
#include "vorn_linux/tests/private_bus.h"

namespace vorn_linux {
namespace {

using vorn::A11yNode;
using vorn::A11yRole;

// The registry's side: takes the application's plug and answers which events clients listen for
// (none, unless a test says).
struct FakeRegistry {
    std::vector<std::string> embedded;
    std::vector<std::pair<std::string, std::string>> listened;
    sd_bus* bus = nullptr;

    static int embed(sd_bus_message* m, void* self, sd_bus_error*)
    {
        char const *name = nullptr, *path = nullptr;
        sd_bus_message_read(m, "(so)", &name, &path);
        static_cast<FakeRegistry*>(self)->embedded.push_back(std::string(name) + " " + path);
        return sd_bus_reply_method_return(m, "(so)", "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
    }
    static int registered_events(sd_bus_message* m, void* self, sd_bus_error*)
    {
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(m, &reply);
        sd_bus_message_open_container(reply, 'a', "(ss)");
        for (auto const& [bus, type] : static_cast<FakeRegistry*>(self)->listened) {
            sd_bus_message_append(reply, "(ss)", bus.c_str(), type.c_str());
        }
        sd_bus_message_close_container(reply);
        int r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    // A client registered a type of event, or deregistered it (all of its types, when it left the
    // bus: the type is empty then). The registration carries the listener's properties, as the
    // registry sends it.
    void registered(char const* type) const
    {
        sd_bus_emit_signal(bus, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "EventListenerRegistered", "ssas",
                           ":1.99", type, 0);
    }
    void deregistered(char const* type) const
    {
        sd_bus_emit_signal(bus, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "EventListenerDeregistered", "ss",
                           ":1.99", type);
    }
};

struct Heard {
    std::vector<std::string> signals;
    static int signal(sd_bus_message* m, void* self, sd_bus_error*)
    {
        char const* detail = "";
        sd_bus_message_read(m, "s", &detail);
        static_cast<Heard*>(self)->signals.push_back(std::string(sd_bus_message_get_member(m)) + ":" + detail);
        return 0;
    }
};

A11yNode node(A11yRole role, std::string label, std::vector<std::uint64_t> children = {})
{
    A11yNode n;
    n.role = role;
    n.label = std::move(label);
    n.children = std::move(children);
    return n;
}

vorn::A11yTreeUpdate tree(std::string const& typed)
{
    A11yNode field = node(A11yRole::TextInput, "First line");
    field.value = typed;
    field.text_selection = vorn::A11yTextSelection{typed.size(), typed.size()};
    field.actions = {vorn::A11yAction::Focus, vorn::A11yAction::SetValue};
    A11yNode button = node(A11yRole::Button, "Keep line");
    button.actions = {vorn::A11yAction::Click, vorn::A11yAction::Focus};
    return {{{1, field}, {2, button}, {0, node(A11yRole::Window, "Orlith", {1, 2})}}, 0, 1};
}

// The tree of `tree` with a manuscript of its own (node 3) holding `text`, laid out by `layout`.
vorn::A11yTreeUpdate with_page(std::string_view text, std::shared_ptr<vorn::A11yTextLayout const> layout,
                               vorn::A11yRect bounds = {})
{
    vorn::A11yTreeUpdate update = tree("Rain");
    A11yNode page = node(A11yRole::MultilineTextInput, "Manuscript");
    page.bounds = bounds;
    page.text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of(text));
    page.text_layout = std::move(layout);
    update.nodes.back().second.children.push_back(3);
    update.nodes.emplace(update.nodes.begin(), 3, std::move(page));
    return update;
}

class AtspiConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus_.running()) << "dbus-daemon did not start";
        setenv("AT_SPI_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS"), 1);
        registry_.bus = bus_.peer("org.a11y.atspi.Registry");
        static sd_bus_vtable const socket[] = {
            SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Embed", "(so)", "(so)", FakeRegistry::embed, 0), SD_BUS_VTABLE_END};
        static sd_bus_vtable const registry[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("GetRegisteredEvents", "", "a(ss)", FakeRegistry::registered_events, 0),
            SD_BUS_SIGNAL("EventListenerRegistered", "ssas", 0), SD_BUS_SIGNAL("EventListenerDeregistered", "ss", 0),
            SD_BUS_VTABLE_END};
        sd_bus_add_object_vtable(registry_.bus, nullptr, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Socket",
                                 socket, &registry_);
        sd_bus_add_object_vtable(registry_.bus, nullptr, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                                 registry, &registry_);
        client_ = bus_.peer("org.example.ScreenReader");
        connection_ = AtspiConnection::connect();
        ASSERT_TRUE(connection_);
        std::string const rule = "type='signal',sender='" + connection_->unique_name() + "'";
        sd_bus_add_match(client_, nullptr, rule.c_str(), Heard::signal, &heard_);
    }
    void TearDown() override { unsetenv("AT_SPI_BUS_ADDRESS"); }

    // Turns every side's bus until `done` holds (or a few seconds pass).
    bool pump(std::function<bool()> const& done)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            connection_->process();
            while (sd_bus_process(registry_.bus, nullptr) > 0 || sd_bus_process(client_, nullptr) > 0) {
            }
            if (done()) {
                return true;
            }
            sd_bus_wait(client_, 10'000);
        }
        return done();
    }

    // Waits until the application handled what the registry sent it so far: one sender's messages
    // arrive in order, so the answer to a call made now comes after them.
    void settle_registry()
    {
        bool answered = false;
        sd_bus_call_method_async(
            registry_.bus, nullptr, connection_->unique_name().c_str(), "/org/a11y/atspi/accessible/root",
            "org.freedesktop.DBus.Peer", "Ping",
            [](sd_bus_message*, void* out, sd_bus_error*) -> int {
                *static_cast<bool*>(out) = true;
                return 0;
            },
            &answered, "");
        ASSERT_TRUE(pump([&] { return answered; }));
    }

    // A call of the application's method from the client, its arguments appended; the caller sends
    // and unrefs it.
    sd_bus_message* method_call(std::string const& path, char const* interface, char const* member, char const* types, va_list args)
    {
        sd_bus_message* m = nullptr;
        sd_bus_message_new_method_call(client_, &m, connection_->unique_name().c_str(), path.c_str(), interface, member);
        sd_bus_message_appendv(m, types, args);
        return m;
    }

    // Calls a method of the application from the client; answers the error's name, or "" on success.
    std::string call(std::string const& path, char const* interface, char const* member, char const* types, ...)
    {
        va_list args;
        va_start(args, types);
        sd_bus_message* m = method_call(path, interface, member, types, args);
        va_end(args);
        std::string outcome = "pending";
        sd_bus_call_async(
            client_, nullptr, m,
            [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
                sd_bus_error const* error = sd_bus_message_get_error(reply);
                *static_cast<std::string*>(out) = error ? error->name : "";
                return 0;
            },
            &outcome, 0);
        sd_bus_message_unref(m);
        pump([&] { return outcome != "pending"; });
        return outcome;
    }

    // Calls a method of the application from the client and hands its reply to `read`; false on an
    // error or without an answer.
    bool call_reading(std::function<void(sd_bus_message*)> read, std::string const& path, char const* interface,
                      char const* member, char const* types, ...)
    {
        va_list args;
        va_start(args, types);
        sd_bus_message* m = method_call(path, interface, member, types, args);
        va_end(args);
        struct Outcome {
            std::function<void(sd_bus_message*)> read;
            std::optional<bool> answered;
        } outcome{std::move(read), std::nullopt};
        sd_bus_call_async(
            client_, nullptr, m,
            [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
                auto& o = *static_cast<Outcome*>(out);
                o.answered = !sd_bus_message_get_error(reply);
                if (*o.answered) {
                    o.read(reply);
                }
                return 0;
            },
            &outcome, 0);
        sd_bus_message_unref(m);
        pump([&] { return outcome.answered.has_value(); });
        return outcome.answered.value_or(false);
    }

    // Calls a method answered with four integers (a box: x, y, width and height); none on an error.
    std::optional<std::array<std::int32_t, 4>> call_for_box(std::string const& path, char const* interface, char const* member,
                                                            char const* types, ...)
    {
        va_list args;
        va_start(args, types);
        sd_bus_message* m = method_call(path, interface, member, types, args);
        va_end(args);
        struct Outcome {
            bool done = false;
            std::optional<std::array<std::int32_t, 4>> box;
        } outcome;
        sd_bus_call_async(
            client_, nullptr, m,
            [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
                auto& o = *static_cast<Outcome*>(out);
                o.done = true;
                std::array<std::int32_t, 4> box{};
                if (!sd_bus_message_get_error(reply) && sd_bus_message_read(reply, "iiii", &box[0], &box[1], &box[2], &box[3]) >= 0) {
                    o.box = box;
                }
                return 0;
            },
            &outcome, 0);
        sd_bus_message_unref(m);
        pump([&] { return outcome.done; });
        return outcome.box;
    }

    testing::PrivateBus bus_;
    FakeRegistry registry_;
    sd_bus* client_ = nullptr;
    Heard heard_;
    std::shared_ptr<AtspiConnection> connection_;
};

TEST_F(AtspiConnectionTest, NothingIsBuiltUntilAClientListensThenUpdatesAreAnnounced)
{
    ASSERT_TRUE(pump([&] { return !registry_.embedded.empty(); }));
    EXPECT_EQ(registry_.embedded, std::vector<std::string>{connection_->unique_name() + " /org/a11y/atspi/accessible/root"});

    int activations = 0;
    AtspiBridge bridge(connection_);
    bridge.init([&] { ++activations; return std::optional(tree("Rain")); }, [](vorn::A11yActionRequest) {}, [] {});
    bridge.tree_update(tree("Rain on"));
    pump([] { return false; });
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(heard_.signals.empty());

    registry_.registered("object:text-changed");
    ASSERT_TRUE(pump([&] { return activations == 1; }));
    registry_.registered("object:text-caret-moved");
    registry_.registered("window:");
    settle_registry();
    bridge.tree_update(tree("Rain on"));
    bridge.update_window_active(true);
    ASSERT_TRUE(pump([&] { return heard_.signals.size() >= 4; }));
    EXPECT_EQ(heard_.signals,
              (std::vector<std::string>{"TextChanged:insert", "TextCaretMoved:", "StateChanged:active", "Activate:"}));
}

// An event goes on the bus only when a client listens for its kind: one the registry listed when
// the application started, or one registered since; once the last listener of a kind went, its
// events stay home again. What keeps clients' caches (children, names, states) goes out anyway.
TEST_F(AtspiConnectionTest, EventsOfAKindNobodyListensForAreNotSentUntilOneRegisters)
{
    registry_.listened = {{":1.98", "object:state-changed:focused"}};
    connection_ = AtspiConnection::connect();
    ASSERT_TRUE(connection_);
    std::string const rule = "type='signal',sender='" + connection_->unique_name() + "'";
    Heard heard;
    sd_bus_add_match(client_, nullptr, rule.c_str(), Heard::signal, &heard);

    int activations = 0;
    AtspiBridge bridge(connection_);
    bridge.init([&] { ++activations; return std::optional(tree("Rain")); }, [](vorn::A11yActionRequest) {}, [] {});
    ASSERT_TRUE(pump([&] { return activations == 1; })) << "a client listed by the registry is assistive technology";

    std::string typed = "Rain";
    std::uint64_t focus = 1;
    int renamed = 0;
    auto send = [&] {
        vorn::A11yTreeUpdate update = tree(typed);
        update.focus = focus;
        update.nodes[1].second.label = "Keep line " + std::to_string(renamed);
        bridge.tree_update(std::move(update));
    };
    // A name changed after each step is always sent: whatever the step sent is heard before it.
    auto heard_until_renamed = [&] {
        ++renamed;
        send();
        bool const arrived =
            pump([&] { return !heard.signals.empty() && heard.signals.back() == "PropertyChange:accessible-name"; });
        std::vector<std::string> signals = std::move(heard.signals);
        heard.signals.clear();
        if (arrived) {
            signals.pop_back();
        }
        return signals;
    };
    ASSERT_TRUE(heard_until_renamed().empty());

    auto type = [&](std::string text) {
        return [&, text] {
            typed = text;
            send();
        };
    };
    auto registered = [&](char const* kind, std::function<void()> then) {
        return [&, kind, then] {
            registry_.registered(kind);
            settle_registry();
            then();
        };
    };
    auto deregistered = [&](char const* kind, std::function<void()> then) {
        return [&, kind, then] {
            registry_.deregistered(kind);
            settle_registry();
            then();
        };
    };
    struct Step {
        char const* what;
        std::function<void()> change;
        std::vector<std::string> heard;
    };
    Step const steps[] = {
        {"typed, nobody listening for text", type("Rain on"), {}},
        {"typed, insertions listened for", registered("object:text-changed:insert", type("Rain on it")),
         {"TextChanged:insert"}},
        {"deleted: only insertions are listened for", type("Rain on"), {}},
        {"the caret listened for too", registered("object:text-caret-moved", type("Rain on us")),
         {"TextChanged:insert", "TextCaretMoved:"}},
        {"insertions no longer", deregistered("Object:TextChanged:Insert", type("Rain on usa")), {"TextCaretMoved:"}},
        {"the focus moved, focus events not listened for",
         [&] {
             focus = 2;
             send();
         },
         {"StateChanged:focused", "StateChanged:focused"}},
        {"the window activated, window events not listened for", [&] { bridge.update_window_active(true); },
         {"StateChanged:active"}},
        {"and once they are", registered("window:", [&] {
             bridge.update_window_active(false);
             bridge.update_window_active(true);
         }),
         {"StateChanged:active", "Deactivate:", "StateChanged:active", "Activate:"}},
        {"the client left the bus", deregistered("", type("Rain on us")), {}},
    };
    for (Step const& step : steps) {
        step.change();
        EXPECT_EQ(heard_until_renamed(), step.heard) << step.what;
    }
}

// Parents are worked out again only after a frame that changed the tree's shape; a client reads
// the same parents as from a tree made whole each frame.
TEST_F(AtspiConnectionTest, ANodeMovedToAnotherParentIsReadThere)
{
    AtspiBridge bridge(connection_);
    bridge.init([] { return std::optional(tree("Rain")); }, [](vorn::A11yActionRequest) {}, [] {});
    std::string const button = connection_->path_of(bridge.number(), 2);
    auto parent = [&] {
        std::string path;
        std::int32_t index = -2;
        call_reading(
            [&](sd_bus_message* reply) {
                char const *name = nullptr, *object = nullptr;
                sd_bus_message_read(reply, "v", "(so)", &name, &object);
                path = object;
            },
            button, "org.freedesktop.DBus.Properties", "Get", "ss", "org.a11y.atspi.Accessible", "Parent");
        call_reading([&](sd_bus_message* reply) { sd_bus_message_read(reply, "i", &index); }, button,
                     "org.a11y.atspi.Accessible", "GetIndexInParent", "");
        return std::pair(path, index);
    };
    EXPECT_EQ(parent(), std::pair(connection_->path_of(bridge.number(), 0), 1));

    // The button goes into a new toolbar after the field.
    vorn::A11yTreeUpdate moved = tree("Rain");
    moved.nodes.back().second.children = {1, 4};
    moved.nodes.emplace(moved.nodes.end() - 1, 4, node(A11yRole::Group, "Line", {2}));
    bridge.tree_update(moved);
    EXPECT_EQ(parent(), std::pair(connection_->path_of(bridge.number(), 4), 0));
    // A frame that only typed keeps the parents.
    moved.nodes[0].second.value = "Rain on";
    bridge.tree_update(moved);
    EXPECT_EQ(parent(), std::pair(connection_->path_of(bridge.number(), 4), 0));
    bridge.tree_update(tree("Rain"));
    EXPECT_EQ(parent(), std::pair(connection_->path_of(bridge.number(), 0), 1));
}

// A dialog closed with the focus in it: the update that removes it moves the focus back to the
// window, and a reader, which handles the move after the update went out, still reads the node it
// left and that node's dialog with all it held, as they stood, until the focus moves again. The tree read from the
// window's root holds the window as it is.
TEST_F(AtspiConnectionTest, TheClosedDialogTheFocusLeftIsReadUntilItMovesAgain)
{
    vorn::A11yTreeUpdate open = tree("Rain");
    open.nodes.back().second.children.push_back(5);
    open.nodes.emplace(open.nodes.begin(), 5, node(A11yRole::Dialog, "Export", {6, 7}));
    open.nodes.emplace(open.nodes.begin(), 6, node(A11yRole::Button, "Close"));
    open.nodes.emplace(open.nodes.begin(), 7, node(A11yRole::Button, "Export now"));
    open.focus = 6;
    AtspiBridge bridge(connection_);
    bridge.init([&] { return std::optional(open); }, [](vorn::A11yActionRequest) {}, [] {});
    // In the registry's list, whether the application asked for it already or not.
    registry_.listened = {{":1.99", "focus:"}};
    registry_.registered("focus:");
    ASSERT_TRUE(pump([&] { return bridge.activated(); }));
    settle_registry();

    std::string const window = connection_->path_of(bridge.number(), 0);
    std::string const dialog = connection_->path_of(bridge.number(), 5);
    std::string const close = connection_->path_of(bridge.number(), 6);
    auto read = [&](std::string const& path) {
        std::string name, parent;
        std::int32_t index = -2;
        bool const answered = call_reading(
            [&](sd_bus_message* reply) {
                char const* text = nullptr;
                sd_bus_message_read(reply, "v", "s", &text);
                name = text;
            },
            path, "org.freedesktop.DBus.Properties", "Get", "ss", "org.a11y.atspi.Accessible", "Name");
        call_reading(
            [&](sd_bus_message* reply) {
                char const *bus = nullptr, *object = nullptr;
                sd_bus_message_read(reply, "v", "(so)", &bus, &object);
                parent = object;
            },
            path, "org.freedesktop.DBus.Properties", "Get", "ss", "org.a11y.atspi.Accessible", "Parent");
        call_reading([&](sd_bus_message* reply) { sd_bus_message_read(reply, "i", &index); }, path,
                     "org.a11y.atspi.Accessible", "GetIndexInParent", "");
        return answered ? fmt::format("{} in {} at {}", name, parent, index) : std::string("gone");
    };
    auto children_of_window = [&] {
        std::int32_t count = -1;
        call_reading([&](sd_bus_message* reply) { sd_bus_message_read(reply, "v", "i", &count); }, window,
                     "org.freedesktop.DBus.Properties", "Get", "ss", "org.a11y.atspi.Accessible", "ChildCount");
        return count;
    };
    ASSERT_EQ(read(close), fmt::format("Close in {} at 0", dialog));

    heard_.signals.clear();
    vorn::A11yTreeUpdate closed = tree("Rain");
    closed.focus = 2;
    bridge.tree_update(closed);
    ASSERT_TRUE(pump([&] { return heard_.signals.size() >= 4; })) << fmt::format("{}", fmt::join(heard_.signals, ", "));
    EXPECT_EQ(heard_.signals, (std::vector<std::string>{"StateChanged:focused", "StateChanged:focused", "Focus:",
                                                        "ChildrenChanged:remove"}))
        << "the move goes out before the removal";
    EXPECT_EQ(read(close), fmt::format("Close in {} at 0", dialog));
    EXPECT_EQ(read(dialog), fmt::format("Export in {} at 2", window));
    EXPECT_EQ(read(connection_->path_of(bridge.number(), 7)), fmt::format("Export now in {} at 1", dialog))
        << "the rest of the dialog is kept too: a reader may still hold an event it sent before the close";
    EXPECT_EQ(children_of_window(), 2);

    // A frame that changes something else keeps them; the next move lets them go.
    vorn::A11yTreeUpdate typed = tree("Rain on");
    typed.focus = 2;
    bridge.tree_update(typed);
    EXPECT_EQ(read(close), fmt::format("Close in {} at 0", dialog));
    typed.focus = 1;
    bridge.tree_update(typed);
    EXPECT_EQ(read(close), "gone");
    EXPECT_EQ(read(dialog), "gone");
    EXPECT_EQ(read(connection_->path_of(bridge.number(), 7)), "gone");
}

TEST_F(AtspiConnectionTest, AMalformedNameIsReadRepaired)
{
    AtspiBridge bridge(connection_);
    vorn::A11yTreeUpdate update = tree("Rain");
    update.nodes[1].second.label = "Ke\xFFp";
    bridge.init([&] { return std::optional(update); }, [](vorn::A11yActionRequest) {}, [] {});
    std::string name = "unread";
    sd_bus_message* m = nullptr;
    std::string const path = connection_->path_of(bridge.number(), 2);
    sd_bus_message_new_method_call(client_, &m, connection_->unique_name().c_str(), path.c_str(),
                                   "org.freedesktop.DBus.Properties", "Get");
    sd_bus_message_append(m, "ss", "org.a11y.atspi.Accessible", "Name");
    sd_bus_call_async(
        client_, nullptr, m,
        [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
            char const* text = nullptr;
            if (sd_bus_message_read(reply, "v", "s", &text) >= 0) {
                *static_cast<std::string*>(out) = text;
            }
            return 0;
        },
        &name, 0);
    sd_bus_message_unref(m);
    ASSERT_TRUE(pump([&] { return name != "unread"; }));
    EXPECT_EQ(name, "Ke\xEF\xBF\xBDp");
}

TEST_F(AtspiConnectionTest, ActionsArriveInOrderAndBadCallsGetErrors)
{
    std::vector<vorn::A11yActionRequest> performed;
    AtspiBridge bridge(connection_);
    bridge.init([] { return std::optional(tree("Rain")); },
                [&](vorn::A11yActionRequest request) { performed.push_back(std::move(request)); }, [] {});
    std::string const button = connection_->path_of(bridge.number(), 2);
    std::string const field = connection_->path_of(bridge.number(), 1);

    // Reading a window is enough to activate it.
    EXPECT_EQ(call(button, "org.a11y.atspi.Action", "DoAction", "i", 0), "");
    EXPECT_EQ(call(button, "org.a11y.atspi.Action", "DoAction", "i", 1), "");
    EXPECT_EQ(call(field, "org.a11y.atspi.EditableText", "InsertText", "isi", 4, " on", 3), "");
    EXPECT_EQ(performed, (std::vector<vorn::A11yActionRequest>{{vorn::A11yAction::Click, 2, std::nullopt},
                                                               {vorn::A11yAction::Focus, 2, std::nullopt},
                                                               {vorn::A11yAction::SetValue, 1, "Rain on"}}));

    // The manuscript takes no edit from outside: its changes go through the writer's keys, the
    // page's history and its live session. Editing calls answer that nothing changed.
    vorn::A11yTreeUpdate with_page = tree("Rain");
    A11yNode page = node(A11yRole::MultilineTextInput, "Manuscript");
    page.text = std::make_shared<vorn::A11yText const>(vorn::A11yText::of("The harbour\nslept."));
    page.actions = {vorn::A11yAction::Focus};
    with_page.nodes.back().second.children.push_back(3);
    with_page.nodes.emplace(with_page.nodes.begin(), 3, std::move(page));
    bridge.tree_update(std::move(with_page));
    std::string const manuscript = connection_->path_of(bridge.number(), 3);
    EXPECT_EQ(call(manuscript, "org.a11y.atspi.EditableText", "InsertText", "isi", 0, "Rain. ", 6), "");
    EXPECT_EQ(call(manuscript, "org.a11y.atspi.EditableText", "DeleteText", "ii", 0, 4), "");
    EXPECT_EQ(performed.size(), 3u);

    struct BadCall {
        std::string path;
        char const* interface;
        char const* member;
        std::int32_t argument;
        char const* error;
    };
    BadCall const bad[] = {
        {connection_->path_of(bridge.number(), 9), "org.a11y.atspi.Accessible", "GetChildAtIndex", 0,
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"/org/a11y/atspi/accessible/12/x", "org.a11y.atspi.Accessible", "GetChildAtIndex", 0,
         "org.freedesktop.DBus.Error.UnknownObject"},
        {button, "org.a11y.atspi.Accessible", "GetChildAtIndex", 0, "org.freedesktop.DBus.Error.InvalidArgs"},
        {button, "org.a11y.atspi.Action", "DoAction", 2, "org.freedesktop.DBus.Error.InvalidArgs"},
        {field, "org.a11y.atspi.Text", "GetCharacterAtOffset", 4, "org.freedesktop.DBus.Error.InvalidArgs"},
        {field, "org.a11y.atspi.Text", "GetCharacterAtOffset", -1, "org.freedesktop.DBus.Error.InvalidArgs"},
        // A button has no text to read.
        {button, "org.a11y.atspi.Text", "GetCharacterAtOffset", 0, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (BadCall const& c : bad) {
        EXPECT_EQ(call(c.path, c.interface, c.member, "i", c.argument), c.error) << c.path << " " << c.member;
    }
    EXPECT_EQ(performed.size(), 3u);
}

// One item of the cache's list as a client reads it.
struct Item {
    std::string path, parent;
    std::int32_t index = 0, children = 0;
    std::vector<std::string> interfaces;
    std::string name;
    std::uint32_t role = 0;
    std::array<std::uint32_t, 2> states{};

    bool operator==(Item const&) const = default;
};

void PrintTo(Item const& i, std::ostream* out)
{
    *out << i.path << " under " << i.parent << " #" << i.index << " of " << i.children << " children, \"" << i.name
         << "\" role " << i.role;
}

// The whole tree in one call: every object once, parents before their children, each with what
// reading it alone would say. A child the tree names but was not sent is left out, as it is of
// the children a client reads.
TEST_F(AtspiConnectionTest, TheCacheListsEveryObjectWithWhatReadingItAloneSays)
{
    AtspiBridge bridge(connection_);
    vorn::A11yTreeUpdate update = tree("Rain");
    update.nodes.back().second.children.push_back(9);
    bridge.init([&] { return std::optional(update); }, [](vorn::A11yActionRequest) {}, [] {});
    std::string const window = connection_->path_of(bridge.number(), 0);
    std::string const field = connection_->path_of(bridge.number(), 1);
    std::string const button = connection_->path_of(bridge.number(), 2);
    std::string const root = "/org/a11y/atspi/accessible/root";

    struct Outcome {
        bool done = false;
        std::vector<Item> items;
    } outcome;
    sd_bus_message* m = nullptr;
    sd_bus_message_new_method_call(client_, &m, connection_->unique_name().c_str(), "/org/a11y/atspi/cache",
                                   "org.a11y.atspi.Cache", "GetItems");
    sd_bus_call_async(
        client_, nullptr, m,
        [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
            auto& o = *static_cast<Outcome*>(out);
            o.done = true;
            if (sd_bus_message_get_error(reply) || sd_bus_message_enter_container(reply, 'a', "((so)(so)(so)iiassusau)") <= 0) {
                return 0;
            }
            char const *bus = nullptr, *path = nullptr, *parent = nullptr, *name = nullptr, *description = nullptr;
            while (sd_bus_message_enter_container(reply, 'r', "(so)(so)(so)iiassusau") > 0) {
                Item item;
                char** interfaces = nullptr;
                std::uint32_t low = 0, high = 0;
                if (sd_bus_message_read(reply, "(so)(so)(so)ii", &bus, &path, &bus, &bus, &bus, &parent, &item.index,
                                        &item.children) < 0 ||
                    sd_bus_message_read_strv(reply, &interfaces) < 0 ||
                    sd_bus_message_read(reply, "susau", &name, &item.role, &description, 2, &low, &high) < 0) {
                    return 0;
                }
                for (char** i = interfaces; i && *i; ++i) {
                    item.interfaces.emplace_back(*i);
                    free(*i);
                }
                free(interfaces);
                item.path = path;
                item.parent = parent;
                item.name = name;
                item.states = {low, high};
                o.items.push_back(std::move(item));
                sd_bus_message_exit_container(reply);
            }
            return 0;
        },
        &outcome, 0);
    sd_bus_message_unref(m);
    ASSERT_TRUE(pump([&] { return outcome.done; }));

    std::vector<std::string> const plain{"org.a11y.atspi.Accessible", "org.a11y.atspi.Component"};
    std::vector<std::string> const pressable{"org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "org.a11y.atspi.Action"};
    std::vector<std::string> const editable{"org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "org.a11y.atspi.Action",
                                            "org.a11y.atspi.Text", "org.a11y.atspi.EditableText"};
    ASSERT_EQ(outcome.items.size(), 4u);
    auto const without_states = [](Item i) {
        i.states = {};
        return i;
    };
    EXPECT_EQ(outcome.items[0].path, root);
    EXPECT_EQ(outcome.items[0].parent, "/org/a11y/atspi/accessible/root");
    EXPECT_EQ(outcome.items[0].index, -1);
    EXPECT_EQ(outcome.items[0].children, 1);
    EXPECT_EQ(without_states(outcome.items[1]), (Item{window, root, 0, 2, plain, "Orlith", 23}));
    EXPECT_EQ(without_states(outcome.items[2]), (Item{field, window, 0, 0, editable, "First line", 79}));
    EXPECT_EQ(without_states(outcome.items[3]), (Item{button, window, 1, 0, pressable, "Keep line", 43}));

    // Each item's states are those its own call answers.
    for (Item const& item : std::span(outcome.items).subspan(1)) {
        struct State {
            bool done = false;
            std::array<std::uint32_t, 2> states{};
        } state;
        sd_bus_message* ask = nullptr;
        sd_bus_message_new_method_call(client_, &ask, connection_->unique_name().c_str(), item.path.c_str(),
                                       "org.a11y.atspi.Accessible", "GetState");
        sd_bus_call_async(
            client_, nullptr, ask,
            [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
                auto& s = *static_cast<State*>(out);
                s.done = true;
                sd_bus_message_read(reply, "au", 2, &s.states[0], &s.states[1]);
                return 0;
            },
            &state, 0);
        sd_bus_message_unref(ask);
        ASSERT_TRUE(pump([&] { return state.done; }));
        EXPECT_EQ(item.states, state.states) << item.path;
    }
}

// A press by action on an element without a handler of its own is a click at its centre, so it is
// refused where that centre does not land on the element: a row scrolled out of its list's view or
// below the window, a button under a dialog. The refusal answers false and nothing reaches the
// framework.
TEST_F(AtspiConnectionTest, APressWhoseCentreIsNotOnTheNodeIsRefused)
{
    auto box = [](double x0, double y0, double x1, double y1) { return vorn::A11yRect{x0, y0, x1, y1}; };
    auto pressable = [&](A11yRole role, std::string label, vorn::A11yRect bounds, std::vector<std::uint64_t> children = {}) {
        A11yNode n = node(role, std::move(label), std::move(children));
        n.bounds = bounds;
        n.actions = {vorn::A11yAction::Click};
        return n;
    };
    A11yNode list = node(A11yRole::List, "Chapters", {2, 3});
    list.bounds = box(0, 0, 200, 100);
    A11yNode window = node(A11yRole::Window, "Orlith", {1, 4, 5, 6, 8, 9});
    window.bounds = box(0, 0, 400, 300);
    A11yNode dialog = node(A11yRole::Dialog, "Delete?", {});
    dialog.bounds = box(250, 0, 400, 300);
    // The row in view holds a label its centre lands on: a press there still reaches the row.
    A11yNode row_label = node(A11yRole::Label, "Chapter 1");
    row_label.bounds = box(0, 0, 200, 50);
    A11yNode menu_of_line = node(A11yRole::Menu, "Line", {11});
    menu_of_line.bounds = box(0, 200, 120, 250);
    vorn::A11yTreeUpdate update{{{7, row_label},
                                 {2, pressable(A11yRole::ListItem, "Chapter 1", box(0, 0, 200, 50), {7})},
                                 {3, pressable(A11yRole::ListItem, "Chapter 90", box(0, 150, 200, 200))},
                                 {1, list},
                                 {4, pressable(A11yRole::Button, "Keep", box(300, 100, 350, 150))},
                                 {5, dialog},
                                 {6, pressable(A11yRole::Button, "Later", box(0, 0, 0, 0))},
                                 // A row of a list with no node of its own, scrolled below the window.
                                 {8, pressable(A11yRole::CheckBox, "Chapter 100 drafted", box(0, 400, 200, 450))},
                                 // A menu opened upwards from its button, outside the button's bounds.
                                 {11, pressable(A11yRole::MenuItem, "Clear", box(0, 220, 120, 240))},
                                 {10, menu_of_line},
                                 {9, pressable(A11yRole::MenuItem, "Line", box(0, 260, 100, 290), {10})},
                                 {0, window}},
                                0,
                                0};
    std::vector<vorn::A11yActionRequest> performed;
    AtspiBridge bridge(connection_);
    bridge.init([&] { return std::optional(update); },
                [&](vorn::A11yActionRequest request) { performed.push_back(std::move(request)); }, [] {});
    bridge.update_window_bounds(box(50, 50, 450, 350));

    struct Press {
        std::uint64_t node;
        bool accepted;
    };
    Press const presses[] = {{2, true}, {3, false}, {4, false}, {6, true}, {8, false}, {11, true}};
    for (Press const& p : presses) {
        std::optional<bool> answer;
        sd_bus_message* m = nullptr;
        std::string const path = connection_->path_of(bridge.number(), p.node);
        sd_bus_message_new_method_call(client_, &m, connection_->unique_name().c_str(), path.c_str(), "org.a11y.atspi.Action",
                                       "DoAction");
        sd_bus_message_append(m, "i", 0);
        sd_bus_call_async(
            client_, nullptr, m,
            [](sd_bus_message* reply, void* out, sd_bus_error*) -> int {
                int b = 0;
                if (!sd_bus_message_get_error(reply) && sd_bus_message_read(reply, "b", &b) >= 0) {
                    *static_cast<std::optional<bool>*>(out) = b != 0;
                }
                return 0;
            },
            &answer, 0);
        sd_bus_message_unref(m);
        ASSERT_TRUE(pump([&] { return answer.has_value(); })) << p.node;
        EXPECT_EQ(*answer, p.accepted) << p.node;
    }
    EXPECT_EQ(performed, (std::vector<vorn::A11yActionRequest>{{vorn::A11yAction::Click, 2, std::nullopt},
                                                               {vorn::A11yAction::Click, 6, std::nullopt},
                                                               {vorn::A11yAction::Click, 11, std::nullopt}}));
}

// Where the text's owner says its characters are drawn (device pixels of the window): one
// character or a range gets that box; characters it has no box for, and a node that says nothing,
// get the node's.
TEST_F(AtspiConnectionTest, CharacterExtentsAreWhereTheTextsOwnerDrewThem)
{
    struct Drawn final : vorn::A11yTextLayout {
        std::optional<vorn::A11yRect> bounds(std::size_t start, std::size_t end) const override
        {
            if (end > 5) {
                return std::nullopt;
            }
            return vorn::A11yRect{100.0 + 10.0 * static_cast<double>(start), 40.0, 100.0 + 10.0 * static_cast<double>(end), 60.0};
        }
        std::optional<vorn::A11yTextRange> line_at(std::size_t) const override { return std::nullopt; }
        std::optional<std::size_t> offset_at(double, double) const override { return std::nullopt; }
        vorn::A11yTextRun run_at(std::size_t) const override { return {}; }
    };
    vorn::A11yTreeUpdate update = with_page("The harbour\nslept.", std::make_shared<Drawn const>(), {50.0, 20.0, 750.0, 580.0});
    AtspiBridge bridge(connection_);
    bridge.init([&] { return std::optional(update); }, [](vorn::A11yActionRequest) {}, [] {});
    std::string const manuscript = connection_->path_of(bridge.number(), 3);
    std::string const field = connection_->path_of(bridge.number(), 1);
    using Box = std::array<std::int32_t, 4>;
    constexpr std::uint32_t window = 1;
    EXPECT_EQ(call_for_box(manuscript, "org.a11y.atspi.Text", "GetCharacterExtents", "iu", 4, window), (Box{140, 40, 10, 20}));
    EXPECT_EQ(call_for_box(manuscript, "org.a11y.atspi.Text", "GetRangeExtents", "iiu", 1, 4, window), (Box{110, 40, 30, 20}));
    EXPECT_EQ(call_for_box(manuscript, "org.a11y.atspi.Text", "GetRangeExtents", "iiu", 4, 1, window), (Box{110, 40, 30, 20}));
    EXPECT_EQ(call_for_box(manuscript, "org.a11y.atspi.Text", "GetCharacterExtents", "iu", 12, window), (Box{50, 20, 700, 560}));
    EXPECT_EQ(call_for_box(field, "org.a11y.atspi.Text", "GetCharacterExtents", "iu", 1, window), (Box{0, 0, 0, 0}));
    EXPECT_FALSE(call_for_box(manuscript, "org.a11y.atspi.Text", "GetCharacterExtents", "iu", 99, window));
}

// The registry's device event controller: it lists the keystroke listeners it holds and decides
// each key handed to it, and, as a screen reader does before it answers, reads the application's
// window meanwhile.
struct FakeController {
    struct Listener {
        std::uint32_t types = 0;
        std::vector<std::int32_t> keysyms;
        std::uint32_t modifiers = 0;
    };
    std::vector<Listener> listeners;
    std::string consumed_text;
    std::string application;
    std::string window_path;
    // What each key handed over carried, and the window's name as read while it waited.
    std::vector<std::string> heard;
    std::vector<std::string> read_names;

    static int get_listeners(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto& self = *static_cast<FakeController*>(self_pointer);
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(m, &reply);
        sd_bus_message_open_container(reply, 'a', "(souua(iisi)u(bbb))");
        for (Listener const& l : self.listeners) {
            sd_bus_message_open_container(reply, 'r', "souua(iisi)u(bbb)");
            sd_bus_message_append(reply, "souu", ":1.77", "/org/a11y/atspi/listeners/0", 0u, l.types);
            sd_bus_message_open_container(reply, 'a', "(iisi)");
            for (std::int32_t keysym : l.keysyms) {
                sd_bus_message_append(reply, "(iisi)", 0, keysym, "", 0);
            }
            sd_bus_message_close_container(reply);
            sd_bus_message_append(reply, "u(bbb)", l.modifiers, 1, 1, 0);
            sd_bus_message_close_container(reply);
        }
        sd_bus_message_close_container(reply);
        int r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    static int notify(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto& self = *static_cast<FakeController*>(self_pointer);
        std::uint32_t type = 0;
        std::int32_t keysym = 0, keycode = 0, modifiers = 0, timestamp = 0;
        char const* text = "";
        int is_text = 0;
        sd_bus_message_read(m, "(uiiiisb)", &type, &keysym, &keycode, &modifiers, &timestamp, &text, &is_text);
        self.heard.push_back(fmt::format("{} {} {:#x} {} {} {}", type == 0 ? "press" : "release", text, keysym, keycode,
                                         modifiers, is_text != 0));
        sd_bus_message* reply = nullptr;
        char const* name = "";
        if (sd_bus_call_method(sd_bus_message_get_bus(m), self.application.c_str(), self.window_path.c_str(),
                               "org.freedesktop.DBus.Properties", "Get", nullptr, &reply, "ss", "org.a11y.atspi.Accessible",
                               "Name") >= 0) {
            sd_bus_message_read(reply, "v", "s", &name);
            self.read_names.push_back(name);
        }
        sd_bus_message_unref(reply);
        return sd_bus_reply_method_return(m, "b", std::string_view(text) == self.consumed_text);
    }
};

// A key goes to the registry before the application acts on it, and only when a listener wants it
// (its kind, its modifiers, its key): with none the key path never touches the bus. The registry's
// "consumed" is the answer; the application serves its objects while it waits for it.
TEST_F(AtspiConnectionTest, KeysGoToTheRegistryFirstAndAConsumedOneIsNotTheApplications)
{
    FakeController controller;
    static sd_bus_vtable const vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("GetKeystrokeListeners", "", "a(souua(iisi)u(bbb))", FakeController::get_listeners, 0),
        // The registry reads the key code and modifiers signed, whatever its definition says.
        SD_BUS_METHOD("NotifyListenersSync", "(uiiiisb)", "b", FakeController::notify, 0), SD_BUS_VTABLE_END};
    sd_bus_add_object_vtable(registry_.bus, nullptr, "/org/a11y/atspi/registry/deviceeventcontroller",
                             "org.a11y.atspi.DeviceEventController", vtable, &controller);
    AtspiBridge bridge(connection_);
    bridge.init([] { return std::optional(tree("Rain")); }, [](vorn::A11yActionRequest) {}, [] {});
    controller.application = connection_->unique_name();
    controller.window_path = connection_->path_of(bridge.number(), 0);
    controller.consumed_text = "Insert";

    auto key = [](std::string text, std::uint32_t keysym, std::uint32_t modifiers = 0,
                  atspi::KeyEvent::Type type = atspi::KeyEvent::Type::Pressed) {
        bool const printable = text.size() == 1;
        return atspi::KeyEvent{type, keysym, 38, modifiers, 1234, std::move(text), printable};
    };
    // The registry answers on a thread of its own, as the real one is a process of its own.
    auto handed = [&](atspi::KeyEvent const& event) {
        std::atomic<bool> stop = false;
        std::thread registry([&] {
            while (!stop) {
                if (sd_bus_process(registry_.bus, nullptr) == 0) {
                    sd_bus_wait(registry_.bus, 10'000);
                }
            }
        });
        bool const consumed = connection_->key_consumed(event);
        stop = true;
        registry.join();
        return consumed;
    };
    auto listeners_changed = [&] {
        sd_bus_emit_signal(registry_.bus, "/org/a11y/atspi/registry/deviceeventcontroller",
                           "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerRegistered", "(souua(iisi)u(bbb))",
                           ":1.77", "/org/a11y/atspi/listeners/0", 0u, 3u, 0, 0u, 1, 1, 0);
        pump([&] { return connection_->listens_for_keys() == !controller.listeners.empty(); });
    };

    EXPECT_FALSE(connection_->listens_for_keys());
    EXPECT_FALSE(handed(key("Insert", 0xff63)));
    EXPECT_TRUE(controller.heard.empty());

    // A screen reader's listeners: every key with nothing or shift held, presses and releases; and
    // one for Down alone with control held.
    controller.listeners = {{3, {}, 0}, {3, {}, 1}, {1, {0xff54}, 4}};
    listeners_changed();
    ASSERT_TRUE(connection_->listens_for_keys());

    struct Case {
        char const* what;
        atspi::KeyEvent event;
        bool consumed;
        char const* heard;  // none when the registry is not asked
    };
    Case const cases[] = {
        {"the reader's own key", key("Insert", 0xff63), true, "press Insert 0xff63 38 0 false"},
        {"its release", key("Insert", 0xff63, 0, atspi::KeyEvent::Type::Released), true, "release Insert 0xff63 38 0 false"},
        {"a letter", key("a", 0x61), false, "press a 0x61 38 0 true"},
        // A pointer button held is not a keyboard modifier.
        {"with shift and a button held", key("A", 0x41, 1 | 0x100), false, "press A 0x41 38 257 true"},
        {"with control, a key nobody wants", key("a", 0x61, 4), false, nullptr},
        {"with control, the key one listener wants", key("Down", 0xff54, 4), false, "press Down 0xff54 38 4 false"},
        {"a release nobody wants with control", key("Down", 0xff54, 4, atspi::KeyEvent::Type::Released), false, nullptr},
    };
    for (Case const& c : cases) {
        std::size_t const before = controller.heard.size();
        EXPECT_EQ(handed(c.event), c.consumed) << c.what;
        if (c.heard) {
            ASSERT_EQ(controller.heard.size(), before + 1) << c.what;
            EXPECT_EQ(controller.heard.back(), c.heard) << c.what;
        } else {
            EXPECT_EQ(controller.heard.size(), before) << c.what;
        }
    }
    // Each key handed over let the registry read the window while the application waited.
    EXPECT_EQ(controller.read_names, std::vector<std::string>(controller.heard.size(), "Orlith"));

    // The reader went away: keys stay in the application again.
    controller.listeners.clear();
    listeners_changed();
    EXPECT_FALSE(connection_->listens_for_keys());
    std::size_t const heard = controller.heard.size();
    EXPECT_FALSE(handed(key("Insert", 0xff63)));
    EXPECT_EQ(controller.heard.size(), heard);
}

// A text whose owner draws it in lines of its own: a line is a drawn line, from its first character
// to the next line's (or from the end of the line before to its own end); where the line needed is
// not laid out, the paragraph stands in. A paragraph is asked for on its own and stays one. The
// point over a character and the runs' attributes come from the owner too.
TEST_F(AtspiConnectionTest, LinesPointsAndAttributesComeFromTheDrawnText)
{
    // "The harbour slept." wraps after "harbour "; the next paragraph is scrolled away.
    struct Drawn final : vorn::A11yTextLayout {
        std::optional<vorn::A11yRect> bounds(std::size_t, std::size_t) const override { return std::nullopt; }
        std::optional<vorn::A11yTextRange> line_at(std::size_t offset) const override
        {
            if (offset < 12) {
                return vorn::A11yTextRange{0, 12};
            }
            return offset <= 18 ? std::optional(vorn::A11yTextRange{12, 18}) : std::nullopt;
        }
        std::optional<std::size_t> offset_at(double x, double y) const override
        {
            if (y < 40 || y >= 60 || x < 100 || x >= 280) {
                return std::nullopt;
            }
            return static_cast<std::size_t>((x - 100) / 10);
        }
        vorn::A11yTextRun run_at(std::size_t offset) const override
        {
            if (offset < 4) {
                return {{0, 4}, {{"weight", "700"}}};
            }
            return {{4, 32}, {}};
        }
    };
    vorn::A11yTreeUpdate update = with_page("The harbour slept.\nGulls turned.", std::make_shared<Drawn const>());
    AtspiBridge bridge(connection_);
    bridge.init([&] { return std::optional(update); }, [](vorn::A11yActionRequest) {}, [] {});
    std::string const manuscript = connection_->path_of(bridge.number(), 3);

    struct Unit {
        std::string text;
        std::int32_t start = -1, end = -1;
        bool operator==(Unit const&) const = default;
    };
    auto read_unit = [](Unit& unit) {
        return [&unit](sd_bus_message* reply) {
            char const* text = nullptr;
            sd_bus_message_read(reply, "sii", &text, &unit.start, &unit.end);
            unit.text = text;
        };
    };
    constexpr std::uint32_t line_start = 5, line_end = 6, line = 3, paragraph = 4;
    struct Case {
        char const* member;
        std::int32_t offset;
        std::uint32_t kind;
        Unit unit;
    } const cases[] = {
        {"GetTextAtOffset", 3, line_start, {"The harbour ", 0, 12}},
        {"GetTextAtOffset", 14, line_start, {"slept.\n", 12, 19}},
        {"GetTextAtOffset", 18, line_start, {"slept.\n", 12, 19}},
        {"GetTextBeforeOffset", 14, line_start, {"The harbour ", 0, 12}},
        {"GetTextBeforeOffset", 3, line_start, {"", 0, 0}},
        {"GetTextAfterOffset", 3, line_start, {"slept.\n", 12, 19}},
        {"GetTextAtOffset", 3, line_end, {"The harbour ", 0, 12}},
        {"GetTextAtOffset", 14, line_end, {"slept.", 12, 18}},
        {"GetTextAfterOffset", 3, line_end, {"slept.", 12, 18}},
        {"GetStringAtOffset", 14, line, {"slept.\n", 12, 19}},
        {"GetStringAtOffset", 3, paragraph, {"The harbour slept.\n", 0, 19}},
        // Not laid out: its paragraph is its line.
        {"GetTextAtOffset", 25, line_start, {"Gulls turned.", 19, 32}},
        {"GetTextAfterOffset", 14, line_start, {"Gulls turned.", 19, 32}},
    };
    for (Case const& c : cases) {
        Unit unit;
        EXPECT_TRUE(call_reading(read_unit(unit), manuscript, "org.a11y.atspi.Text", c.member, "iu", c.offset, c.kind));
        EXPECT_EQ(unit, c.unit) << c.member << " " << c.offset << " " << c.kind;
    }

    constexpr std::uint32_t window = 1;
    auto offset_at = [&](std::int32_t x, std::int32_t y) {
        std::int32_t offset = -2;
        call_reading([&](sd_bus_message* reply) { sd_bus_message_read(reply, "i", &offset); }, manuscript,
                     "org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu", x, y, window);
        return offset;
    };
    EXPECT_EQ(offset_at(145, 50), 4);
    EXPECT_EQ(offset_at(10, 10), -1);

    auto run_at = [&](std::int32_t offset) {
        std::vector<std::string> run;
        call_reading(
            [&](sd_bus_message* reply) {
                char const *key = nullptr, *value = nullptr;
                sd_bus_message_enter_container(reply, 'a', "{ss}");
                while (sd_bus_message_read(reply, "{ss}", &key, &value) > 0) {
                    run.push_back(std::string(key) + "=" + value);
                }
                sd_bus_message_exit_container(reply);
                std::int32_t start = 0, end = 0;
                sd_bus_message_read(reply, "ii", &start, &end);
                run.push_back(fmt::format("{}..{}", start, end));
            },
            manuscript, "org.a11y.atspi.Text", "GetAttributeRun", "ib", offset, 0);
        return run;
    };
    EXPECT_EQ(run_at(2), (std::vector<std::string>{"weight=700", "0..4"}));
    EXPECT_EQ(run_at(10), (std::vector<std::string>{"4..32"}));
    std::string weight;
    call_reading(
        [&](sd_bus_message* reply) {
            char const* value = nullptr;
            sd_bus_message_read(reply, "s", &value);
            weight = value;
        },
        manuscript, "org.a11y.atspi.Text", "GetAttributeValue", "is", 1, "weight");
    EXPECT_EQ(weight, "700");
    EXPECT_EQ(call(manuscript, "org.a11y.atspi.Text", "GetAttributeRun", "ib", 40, 0), "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST(AtspiConnection, WithoutAnAccessibilityBusNoneIsMadeAndTheReasonIsLoggedOnce)
{
    unsetenv("AT_SPI_BUS_ADDRESS");
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-no-bus", 1);
    EXPECT_FALSE(AtspiConnection::connect());
    EXPECT_FALSE(AtspiConnection::connect());
    EXPECT_EQ(test_log::lines_holding({"no accessibility bus"}).size(), 1u);
}

}  // namespace
}  // namespace vorn_linux
