// The AT-SPI objects the application serves and the signals it sends.

#include "vorn_linux/a11y/atspi_objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include <systemd/sd-bus.h>

#include <fmt/format.h>

#include "util/utf8.h"
#include "vorn_linux/a11y/atspi_bridge.h"
#include "vorn_linux/a11y/atspi_connection.h"
#include "vorn_linux/a11y/atspi_text.h"
#include "vorn_linux/a11y/atspi_vocabulary.h"

namespace vorn_linux::atspi {

namespace {

using vorn::A11yAction;
using vorn::A11yNode;
using vorn::A11yRect;

// Under this prefix stand the application's root (prefix/root) and the nodes (prefix/window
// number/node id). The null path lies outside it, so resolve finds no object there.
constexpr std::string_view prefix = "/org/a11y/atspi/accessible";
constexpr char const* root_path = "/org/a11y/atspi/accessible/root";
constexpr char const* null_path = "/org/a11y/atspi/null";
constexpr char const* toolkit_version = "1.0";

constexpr char const* accessible_interface = "org.a11y.atspi.Accessible";
constexpr char const* application_interface = "org.a11y.atspi.Application";
constexpr char const* component_interface = "org.a11y.atspi.Component";
constexpr char const* action_interface = "org.a11y.atspi.Action";
constexpr char const* text_interface = "org.a11y.atspi.Text";
constexpr char const* editable_text_interface = "org.a11y.atspi.EditableText";
constexpr char const* value_interface = "org.a11y.atspi.Value";

// The numbers clients send on the bus. origin_of casts a client's number to this type unchecked,
// and a number beyond these three falls out of its switch.
enum class CoordType : std::uint32_t { Screen = 0, Window = 1, Parent = 2 };

// What an object path names: the application's root, or a node of a window's tree.
struct Target {
    // With no window this is the application's root, and id and node then mean nothing, so code
    // that follows node must rule out is_root first. The pointers are borrowed: each call builds
    // its Target anew and none is kept once the call is answered, as the next tree update may
    // replace the node.
    AtspiConnection* connection = nullptr;
    AtspiBridge* window = nullptr;
    std::uint64_t id = 0;
    A11yNode const* node = nullptr;

    bool is_root() const { return window == nullptr; }
};

// Turns a path into what it names, or nothing. With the prefix cut off, root is the application,
// 2/17 is node 17 of window 2, and 2 alone or 2/17x is refused. The window and the node must exist
// at the time of the call, so a path a client kept from an earlier tree can stop resolving.
std::optional<Target> resolve(AtspiConnection& connection, std::string_view path)
{
    // The length test makes sure there is a character to index after the prefix, and at least one
    // more after the slash. The slash test turns away a longer name that merely starts with the
    // prefix.
    if (!path.starts_with(prefix) || path.size() <= prefix.size() + 1 || path[prefix.size()] != '/') {
        return std::nullopt;
    }
    std::string_view rest = path.substr(prefix.size() + 1);
    if (rest == "root") {
        return Target{&connection};
    }
    std::size_t const slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    std::uint64_t id = 0;
    std::string_view const number_text = rest.substr(0, slash);
    std::string_view const id_text = rest.substr(slash + 1);
    auto const [number_end, number_error] = std::from_chars(number_text.begin(), number_text.end(), number);
    auto const [id_end, id_error] = std::from_chars(id_text.begin(), id_text.end(), id);
    // from_chars stops at the first character it cannot use and calls that a success, so the end
    // is compared too: 2/17/3 leaves /3 unread and is refused. An empty part or a number too large
    // for its type comes back as an error.
    if (number_error != std::errc{} || number_end != number_text.end() || id_error != std::errc{} ||
        id_end != id_text.end()) {
        return std::nullopt;
    }
    AtspiBridge* window = connection.window(number);
    if (!window) {
        return std::nullopt;
    }
    // A client reading a window is assistive technology even when it listens for nothing.
    window->activate();
    A11yNode const* node = window->node(id);
    if (!node) {
        return std::nullopt;
    }
    return Target{&connection, window, id, node};
}

// Unwraps without a check, so it is only for handlers that sd-bus reached through find, with the
// connection as userdata. get_items cannot use it: the cache's path lies outside the prefix and
// does not resolve.
Target target_of(sd_bus_message* m, void* userdata)
{
    // The object was found a moment ago by the same lookup, within the same dispatch.
    return *resolve(*static_cast<AtspiConnection*>(userdata), sd_bus_message_get_path(m));
}

// For nodes only: the application's root has no window to take a number from.
std::string path_of(Target const& t, std::uint64_t node) { return t.connection->path_of(t.window->number(), node); }

// AT-SPI names an object by the bus name of its application and its path there, so each reference
// carries this connection's own unique name.
int append_ref(sd_bus_message* m, AtspiConnection const& c, std::string const& path)
{
    return sd_bus_message_append(m, "(so)", c.unique_name().c_str(), path.c_str());
}

int append_null_ref(sd_bus_message* m) { return sd_bus_message_append(m, "(so)", "", null_path); }

// D-Bus strings must be valid UTF-8, so the strings of the tree and of the environment pass
// through here before they are appended to a message.
std::string text(std::string_view raw) { return util::utf8::lossy(raw); }

// Caps at 2147483647 where a plain cast would wrap: 3000000000 would otherwise reach the client as
// a negative number.
std::int32_t to_int(std::size_t n)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max()));
}

// sd_bus_error_set copies the message and returns a negative errno. A handler returns that number
// as its own result, and sd-bus then answers the call with the error.
int invalid(sd_bus_error* error, std::string const& message)
{
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, message.c_str());
}

// ---- geometry ----------------------------------------------------------------------------------

// The node's rectangle in window coordinates; the window's root is the whole window.
A11yRect window_rect(Target const& t)
{
    A11yRect rect = t.node->bounds;
    // A root that has bounds keeps them; the window's size stands in only when both axes are
    // empty. A frame from (100, 50) to (900, 650) then gives (0, 0) to (800, 600), as window
    // coordinates start at the window's own corner.
    if (t.id == t.window->tree()->root() && rect.x1 <= rect.x0 && rect.y1 <= rect.y0) {
        A11yRect const frame = t.window->window_bounds();
        rect = {0.0, 0.0, frame.x1 - frame.x0, frame.y1 - frame.y0};
    }
    return rect;
}

// Where coordinates of `type` start, in window coordinates.
std::optional<std::pair<double, double>> origin_of(Target const& t, std::uint32_t type)
{
    // The origin is subtracted from window coordinates on the way out (extents_of) and added to a
    // client's point on the way in (window_point). With the window at (100, 50) the screen's
    // origin is (-100, -50): a node at x 20 is reported at 20 + 100 = 120, and a client's 120
    // comes back as 20.
    switch (static_cast<CoordType>(type)) {
    case CoordType::Screen: {
        A11yRect const frame = t.window->window_bounds();
        return std::pair{-frame.x0, -frame.y0};
    }
    case CoordType::Window: return std::pair{0.0, 0.0};
    case CoordType::Parent: {
        auto const parent = t.window->parent_of(t.id);
        A11yNode const* node = parent ? t.window->node(*parent) : nullptr;
        // The window's root has no parent node, so for it parent coordinates are window
        // coordinates.
        if (!node) {
            return std::pair{0.0, 0.0};
        }
        // Taken through window_rect, so that a parent that is a root without bounds counts as the
        // whole window.
        A11yRect const rect = window_rect(Target{t.connection, t.window, *parent, node});
        return std::pair{rect.x0, rect.y0};
    }
    }
    // Reached for a number that is no coordinate type; the callers that take the type from a
    // client turn it into an error.
    return std::nullopt;
}

// A position and size in the whole numbers the bus carries, in whichever coordinates the client
// asked for.
struct Extents {
    std::int32_t x, y, width, height;
};

// A rectangle of window coordinates in coordinates starting at `origin`.
Extents extents_of(A11yRect const& rect, std::pair<double, double> origin)
{
    // The size is rounded from the exact width, not from the rounded edges, so it stays the same
    // wherever the node stands. A node from 10.4 to 20.6 gets x 10 and width 10 (10.2 rounded),
    // where rounded edges would give 21 - 10 = 11.
    return Extents{static_cast<std::int32_t>(std::lround(rect.x0 - origin.first)),
                   static_cast<std::int32_t>(std::lround(rect.y0 - origin.second)),
                   static_cast<std::int32_t>(std::lround(rect.x1 - rect.x0)),
                   static_cast<std::int32_t>(std::lround(rect.y1 - rect.y0))};
}

// Empty only for an unknown coordinate type; get_size relies on this when it unwraps the result
// for a fixed type.
std::optional<Extents> extents_in(Target const& t, std::uint32_t type)
{
    auto const origin = origin_of(t, type);
    if (!origin) {
        return std::nullopt;
    }
    return extents_of(window_rect(t), *origin);
}

// The right and bottom edges are left out, so of two elements that meet at x 50 only the right one
// holds that point. A rectangle without extent holds no point.
bool contains(A11yRect const& rect, double x, double y) { return x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1; }

bool on_screen(Target const& t)
{
    A11yRect const rect = window_rect(t);
    A11yRect const frame = t.window->window_bounds();
    double const width = frame.x1 - frame.x0;
    double const height = frame.y1 - frame.y0;
    // While the window has no known size there is nothing to compare with, and every node counts
    // as on screen.
    if (width <= 0 || height <= 0) {
        return true;
    }
    // Any overlap is enough, and touching the edge is not: a node from x -10 to 5 is on screen,
    // one from -10 to 0 is not.
    return rect.x1 > 0 && rect.y1 > 0 && rect.x0 < width && rect.y0 < height;
}

// ---- actions ------------------------------------------------------------------------------------

std::vector<A11yAction> named_actions(A11yNode const& node)
{
    // The list that action indices count in. Actions without an AT-SPI name are left out and the
    // rest keep their order, so with one unnamed action before Click, Click has index 0. The
    // count, the names and DoAction must all use this list, or an index would mean different
    // actions in different calls. It is built anew for each call, so an index holds only while the
    // node's actions stay the same.
    std::vector<A11yAction> named;
    for (A11yAction action : node.actions) {
        if (action_name(action)) {
            named.push_back(action);
        }
    }
    return named;
}

// Hands the request to the window and gets nothing back, so a handler that replies with success
// after it says that the request was passed on, not that it took effect. The target must be a
// node, as the request goes through its window.
void perform(Target const& t, A11yAction action, std::optional<std::string> value = std::nullopt)
{
    t.window->perform(vorn::A11yActionRequest{action, t.id, std::move(value)});
}

// ---- finding objects ----------------------------------------------------------------------------

template <bool (*Supports)(Target const&)>
int find(sd_bus*, char const* path, char const*, void* userdata, void** found, sd_bus_error*)
{
    // sd-bus asks this for a path under the prefix, once per interface it considers. Zero says the
    // object does not exist or lacks the interface; 1 lets the call through. What is handed on is
    // the connection and not the target, so each handler resolves the path again.
    auto const t = resolve(*static_cast<AtspiConnection*>(userdata), path);
    if (!t || !Supports(*t)) {
        return 0;
    }
    *found = userdata;
    return 1;
}

// These decide which interfaces an object has, both for find and for interfaces_of. The root is
// ruled out before the node is looked at, because the root's node pointer is null.
bool any_object(Target const&) { return true; }
bool application_root(Target const& t) { return t.is_root(); }
bool any_node(Target const& t) { return !t.is_root(); }
bool node_with_actions(Target const& t) { return !t.is_root() && !named_actions(*t.node).empty(); }
bool node_with_text(Target const& t) { return !t.is_root() && has_text(*t.node); }
bool editable_node(Target const& t) { return !t.is_root() && is_editable(*t.node); }
bool node_with_value(Target const& t) { return !t.is_root() && has_value(*t.node); }

// ---- Accessible ---------------------------------------------------------------------------------

std::string name_of(Target const& t) { return t.is_root() ? text(t.connection->name()) : text(t.node->label); }

std::string description_of(Target const& t)
{
    return t.is_root() ? std::string() : text(t.node->description.value_or(util::SharedString()));
}

// Property getters are given the path as an argument and resolve it themselves. The unchecked
// unwrap here and in the getters below rests on find having accepted the same path just before.
int get_name(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", name_of(*resolve(*static_cast<AtspiConnection*>(userdata), path)).c_str());
}

int get_description(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                    sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", description_of(*resolve(*static_cast<AtspiConnection*>(userdata), path)).c_str());
}

// There are three cases: the application's root hangs under the desktop, which belongs to another
// connection and so has a bus name of its own; a node hangs under its parent node; and a window's
// root, which has no parent node, hangs under the application's root.
int append_parent(sd_bus_message* reply, Target const& t)
{
    if (t.is_root()) {
        return sd_bus_message_append(reply, "(so)", t.connection->desktop_name().c_str(),
                                     t.connection->desktop_path().c_str());
    }
    if (auto const parent = t.window->parent_of(t.id)) {
        return append_ref(reply, *t.connection, path_of(t, *parent));
    }
    return append_ref(reply, *t.connection, root_path);
}

int get_parent(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
               sd_bus_error*)
{
    return append_parent(reply, *resolve(*static_cast<AtspiConnection*>(userdata), path));
}

// The order here is what GetChildAtIndex counts in, and ChildCount is the length of this list, so
// the three calls agree with one another.
std::vector<std::string> children_paths(Target const& t)
{
    std::vector<std::string> paths;
    if (t.is_root()) {
        for (auto const& [number, window] : t.connection->windows()) {
            vorn::A11yTree const* tree = window->tree();
            // A window that has no tree yet is listed under node 0, so it keeps its place and the
            // windows after it keep their indices. emit_window_event names such a window the same
            // way.
            paths.push_back(t.connection->path_of(number, tree ? tree->root() : 0));
        }
        return paths;
    }
    for (std::uint64_t child : t.node->children) {
        // A child the update named but did not send is not there for clients either.
        if (t.window->node(child)) {
            paths.push_back(path_of(t, child));
        }
    }
    return paths;
}

int get_child_count(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                    sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    return sd_bus_message_append(reply, "i", to_int(children_paths(t).size()));
}

int get_empty_string(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "");
}

int get_accessible_id(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                      sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    std::string const id = t.is_root() ? std::string() : text(t.node->author_id.value_or(util::SharedString()));
    return sd_bus_message_append(reply, "s", id.c_str());
}

int get_child_at_index(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t index = 0;
    if (int r = sd_bus_message_read(m, "i", &index); r < 0) {
        return r;
    }
    auto const paths = children_paths(t);
    // The sign is tested before the cast, since -1 as a size would be a huge number. With three
    // children the valid indices are 0 to 2.
    if (index < 0 || static_cast<std::size_t>(index) >= paths.size()) {
        return invalid(error, fmt::format("no child at index {} of {}", index, paths.size()));
    }
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0) {
        r = append_ref(reply, *t.connection, paths[static_cast<std::size_t>(index)]);
    }
    if (r >= 0) {
        r = sd_bus_send(nullptr, reply, nullptr);
    }
    sd_bus_message_unref(reply);
    return r;
}

// Builds a method's reply with `fill` and sends it.
template <typename F>
int reply_with(sd_bus_message* m, F&& fill)
{
    // The reply starts as null so that the unref at the end works on every path; sd-bus accepts a
    // null message there. The first failure skips the steps after it and is returned, so a
    // half-filled reply is not sent. With a null bus, sd_bus_send uses the bus the message belongs
    // to.
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0) {
        r = fill(reply);
    }
    if (r >= 0) {
        r = sd_bus_send(nullptr, reply, nullptr);
    }
    sd_bus_message_unref(reply);
    return r;
}

// Once an append fails, the loop appends no more and the error goes back through reply_with. The
// array has to be closed before the reply can be sent.
int get_children(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    return reply_with(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "(so)");
        for (std::string const& path : children_paths(t)) {
            if (r >= 0) {
                r = append_ref(reply, *t.connection, path);
            }
        }
        return r < 0 ? r : sd_bus_message_close_container(reply);
    });
}

int get_index_in_parent(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    // The application's root keeps -1; the cache gives it the same index.
    std::int32_t index = -1;
    if (!t.is_root()) {
        if (auto const place = t.window->index_in_parent(t.id)) {
            index = to_int(*place);
        } else {
            // A window's root has no place among nodes, so its index is the window's position in
            // the connection's map. children_paths walks the same map in the same order: the
            // second window listed there gets 1 here.
            auto const& windows = t.connection->windows();
            auto const found = windows.find(t.window->number());
            index = to_int(static_cast<std::size_t>(std::distance(windows.begin(), found)));
        }
    }
    return sd_bus_reply_method_return(m, "i", index);
}

int get_relation_set(sd_bus_message* m, void*, sd_bus_error*)
{
    // The tree carries no relations between its nodes.
    return sd_bus_reply_method_return(m, "a(ua(so))", 0);
}

std::uint32_t role_number_of(Target const& t) { return t.is_root() ? role_application : role_of(*t.node).number; }

int get_role(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "u", role_number_of(target_of(m, userdata)));
}

// Serves GetLocalizedRoleName as well, so both calls give the same name.
int get_role_name(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    std::string const name(t.is_root() ? std::string_view("application") : role_of(*t.node).name);
    return sd_bus_reply_method_return(m, "s", name.c_str());
}

StateSet states_of_target(Target const& t)
{
    // The root has no node to read states from, so its set is the default one.
    if (t.is_root()) {
        return {};
    }
    bool const root = t.id == t.window->tree()->root();
    StateContext context;
    // Focus on the window's root is not reported as a focused object; the root says whether its
    // window is active instead. A client thus does not take the whole window for the focused
    // control when no element has the focus.
    context.focused = t.window->tree()->focus() == t.id && !root;
    if (root) {
        context.window_active = t.window->window_active();
    }
    context.on_screen = on_screen(t);
    return states_of(*t.node, context);
}

int get_state(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    StateSet const states = states_of_target(target_of(m, userdata));
    // The set travels as an array of exactly two 32-bit words, the low one first. The 2 is the
    // array's length, which sd-bus reads before the elements.
    return sd_bus_reply_method_return(m, "au", 2, states.low(), states.high());
}

int get_attributes(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    return reply_with(m, [&](sd_bus_message* reply) {
        std::vector<std::pair<std::string, std::string>> attributes{{"toolkit", "Vorn"}};
        if (!t.is_root()) {
            A11yNode const& n = *t.node;
            // Adds nothing for a number the node does not have, so a client can tell a missing
            // level from a level of 0.
            auto const number = [&](char const* name, std::optional<std::size_t> value) {
                if (value) {
                    attributes.emplace_back(name, fmt::format("{}", *value));
                }
            };
            if (n.author_id) {
                attributes.emplace_back("id", text(*n.author_id));
            }
            if (n.placeholder) {
                attributes.emplace_back("placeholder-text", text(*n.placeholder));
            }
            if (n.keyboard_shortcut) {
                attributes.emplace_back("keyshortcuts", text(*n.keyboard_shortcut));
            }
            if (n.live) {
                // The names clients look for a live region under, its own and its container's.
                attributes.emplace_back("live", "polite");
                attributes.emplace_back("container-live", "polite");
            }
            // AT-SPI's landmark role says a region is one; the attribute says which kind.
            if (n.role == vorn::A11yRole::Navigation) {
                attributes.emplace_back("xml-roles", "navigation");
            }
            number("level", n.level);
            number("posinset", n.position_in_set);
            number("setsize", n.size_of_set);
            number("rowindex", n.row_index);
            number("colindex", n.column_index);
            number("rowcount", n.row_count);
            number("colcount", n.column_count);
        }
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        for (auto const& [name, value] : attributes) {
            if (r >= 0) {
                r = sd_bus_message_append(reply, "{ss}", name.c_str(), value.c_str());
            }
        }
        return r < 0 ? r : sd_bus_message_close_container(reply);
    });
}

int get_application(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    return reply_with(m, [&](sd_bus_message* reply) { return append_ref(reply, *t.connection, root_path); });
}

// Uses the same tests that serve_objects passes to find, so an object lists just the interfaces it
// answers on. An interface added to one of the two places must be added to the other with the same
// test.
std::vector<char const*> interfaces_of(Target const& t)
{
    std::vector<char const*> names{accessible_interface};
    if (t.is_root()) {
        names.push_back(application_interface);
    } else {
        names.push_back(component_interface);
        if (node_with_actions(t)) {
            names.push_back(action_interface);
        }
        if (node_with_text(t)) {
            names.push_back(text_interface);
        }
        if (editable_node(t)) {
            names.push_back(editable_text_interface);
        }
        if (node_with_value(t)) {
            names.push_back(value_interface);
        }
    }
    return names;
}

// Shared by GetInterfaces and the items of the cache, which both carry the list as an array of
// strings.
int append_interfaces(sd_bus_message* reply, Target const& t)
{
    int r = sd_bus_message_open_container(reply, 'a', "s");
    for (char const* name : interfaces_of(t)) {
        if (r >= 0) {
            r = sd_bus_message_append(reply, "s", name);
        }
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

int get_interfaces(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    return reply_with(m, [&](sd_bus_message* reply) { return append_interfaces(reply, t); });
}

// The signature strings are the contract with the handlers: each handler must read and append just
// these types in this order. The first zero in a property entry is an offset sd-bus adds to
// userdata; at 0 the getter receives the connection unchanged.
sd_bus_vtable const accessible_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", get_name, 0, 0),
    SD_BUS_PROPERTY("Description", "s", get_description, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", get_parent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", get_child_count, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", get_empty_string, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", get_accessible_id, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", get_child_at_index, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", get_children, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", get_index_in_parent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", get_relation_set, 0),
    SD_BUS_METHOD("GetRole", "", "u", get_role, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", get_role_name, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", get_role_name, 0),
    SD_BUS_METHOD("GetState", "", "au", get_state, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", get_attributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", get_application, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", get_interfaces, 0),
    SD_BUS_VTABLE_END};

// ---- Application --------------------------------------------------------------------------------

int get_toolkit_name(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "Vorn");
}

int get_version(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", toolkit_version);
}

int get_atspi_version(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "2.1");
}

int get_id(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<AtspiConnection*>(userdata)->id());
}

// The registry numbers its applications by writing this property. The number is handed to the
// connection, from which get_id answers.
int set_id(sd_bus*, char const*, char const*, char const*, sd_bus_message* value, void* userdata, sd_bus_error*)
{
    std::int32_t id = 0;
    int r = sd_bus_message_read(value, "i", &id);
    if (r >= 0) {
        static_cast<AtspiConnection*>(userdata)->set_id(id);
    }
    return r;
}

// The category the client sends is not read: the answer comes from LANG whichever is asked for,
// and is C when LANG is unset. The temporary string lives until the reply has been built, so its
// c_str stays valid for the call.
int get_locale(sd_bus_message* m, void*, sd_bus_error*)
{
    char const* locale = std::getenv("LANG");
    return sd_bus_reply_method_return(m, "s", locale ? text(locale).c_str() : "C");
}

// The entries marked constant tell clients that the value does not change while the application
// runs. Id is not among them, since it can be written.
sd_bus_vtable const application_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", get_toolkit_name, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", get_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", get_atspi_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", get_id, set_id, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", get_locale, 0),
    SD_BUS_VTABLE_END};

// ---- Component ----------------------------------------------------------------------------------

int component_contains(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t x = 0, y = 0;
    std::uint32_t type = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &type); r < 0) {
        return r;
    }
    // The node's extents are put into the client's coordinates, so its point is compared as it
    // came. With x 10 and width 5 the points 10 to 14 are inside.
    auto const extents = extents_in(t, type);
    if (!extents) {
        return invalid(error, fmt::format("unknown coordinate type {}", type));
    }
    bool const inside = x >= extents->x && x < extents->x + extents->width && y >= extents->y &&
                        y < extents->y + extents->height;
    // sd-bus takes a boolean as an int argument.
    return sd_bus_reply_method_return(m, "b", int(inside));
}

// The deepest node under `id` that contains the point (window coordinates); later children are
// drawn over earlier ones, so they are asked first.
std::optional<std::uint64_t> node_at(Target const& t, std::uint64_t id, double x, double y, int depth = 0)
{
    A11yNode const* node = t.window->tree()->node(id);
    // The depth limit ends the descent in a malformed tree whose nodes lead back to themselves.
    if (!node || depth > 256) {
        return std::nullopt;
    }
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
        A11yNode const* c = t.window->tree()->node(*child);
        if (c && contains(c->bounds, x, y)) {
            // The first hit from the end settles the branch: if nothing deeper holds the point the
            // child itself is the answer, and earlier siblings are not tried. The node the search
            // starts from is not returned; a point that misses all its children gives nothing.
            return node_at(t, *child, x, y, depth + 1).value_or(*child);
        }
    }
    return std::nullopt;
}

// The topmost node whose own bounds hold the point, in drawing order: later children over earlier
// ones, and a node's descendants over the node. Unlike `node_at` it looks inside nodes whose bounds
// miss the point, since a menu opened from a button stands outside that button's bounds; only a
// list clips what it holds, so its rows scrolled out of its view are not under the point.
std::optional<std::uint64_t> topmost_at(Target const& t, std::uint64_t id, double x, double y, int depth = 0)
{
    A11yNode const* node = t.window->tree()->node(id);
    if (!node || depth > 256) {
        return std::nullopt;
    }
    bool const clips = node->role == vorn::A11yRole::List || node->role == vorn::A11yRole::ListBox;
    // A list without width is looked through like any other node, as empty bounds cannot say what
    // is in view.
    if (clips && node->bounds.x1 > node->bounds.x0 && !contains(node->bounds, x, y)) {
        return std::nullopt;
    }
    // All descendants are tried before the node itself, and the first hit ends the search. Where
    // an early child has an open menu lying over a later sibling, the sibling is still asked
    // first, because only the order in the tree counts.
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
        if (auto found = topmost_at(t, *child, x, y, depth + 1)) {
            return found;
        }
    }
    if (contains(node->bounds, x, y)) {
        return id;
    }
    return std::nullopt;
}

// Whether a press lands on the node: an element without a handler of its own is pressed by a click
// at its centre, so a centre scrolled out of its container's view, or under another element, would
// press nothing or the wrong control. A node with no extent gives nothing to judge and is let through.
bool pressable_where_it_stands(Target const& t)
{
    A11yRect const& b = t.node->bounds;
    if (b.x1 <= b.x0 || b.y1 <= b.y0) {
        return true;
    }
    // Bounds from (10, 20) to (30, 40) give the point (20, 30).
    double const x = (b.x0 + b.x1) / 2, y = (b.y0 + b.y1) / 2;
    // Elements without a node of their own (a scrolling list's body) clip what they hold, so a
    // node can contain a centre that lies outside the window itself.
    A11yRect const frame = t.window->window_bounds();
    // Skipped while the window has no known size, so in that case only the tree decides.
    if (frame.x1 > frame.x0 && frame.y1 > frame.y0 && !contains({0.0, 0.0, frame.x1 - frame.x0, frame.y1 - frame.y0}, x, y)) {
        return false;
    }
    std::uint64_t const root = t.window->tree()->root();
    // When no node's bounds hold the point, the window's root stands in for it. The root as target
    // then passes, and any node below it fails.
    std::optional<std::uint64_t> under = topmost_at(t, root, x, y).value_or(root);
    // Climbs from the node that was hit towards the root. A hit on a button's own label reaches
    // the button and passes; a hit on a dialog lying over the button climbs past it and fails. The
    // bound ends the climb if parents form a loop.
    for (int depth = 0; under && depth <= 256; ++depth) {
        if (*under == t.id) {
            return true;
        }
        under = t.window->parent_of(*under);
    }
    return false;
}

// A point a client gave, in window coordinates; none, with `r` the reply, on a bad call.
std::optional<std::pair<double, double>> window_point(sd_bus_message* m, Target const& t, sd_bus_error* error, int& r)
{
    // Each failing path sets r to what the handler must return, so a caller only has to return it
    // when there is no point.
    std::int32_t x = 0, y = 0;
    std::uint32_t type = 0;
    if (r = sd_bus_message_read(m, "iiu", &x, &y, &type); r < 0) {
        return std::nullopt;
    }
    auto const origin = origin_of(t, type);
    if (!origin) {
        r = invalid(error, fmt::format("unknown coordinate type {}", type));
        return std::nullopt;
    }
    // The reverse of extents_of: the origin is added here and subtracted there.
    return std::pair{x + origin->first, y + origin->second};
}

int get_accessible_at_point(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    auto const point = window_point(m, t, error, r);
    if (!point) {
        return r;
    }
    // The search starts at the node the client asked, not at the window's root, so an element
    // lying over it from another branch is not considered.
    auto const found = node_at(t, t.id, point->first, point->second);
    return reply_with(m, [&](sd_bus_message* reply) {
        // A point on none of the children is answered with the null reference, which is a normal
        // reply and not an error.
        return found ? append_ref(reply, *t.connection, path_of(t, *found)) : append_null_ref(reply);
    });
}

int get_extents(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::uint32_t type = 0;
    if (int r = sd_bus_message_read(m, "u", &type); r < 0) {
        return r;
    }
    auto const e = extents_in(t, type);
    if (!e) {
        return invalid(error, fmt::format("unknown coordinate type {}", type));
    }
    return sd_bus_reply_method_return(m, "(iiii)", e->x, e->y, e->width, e->height);
}

int get_position(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::uint32_t type = 0;
    if (int r = sd_bus_message_read(m, "u", &type); r < 0) {
        return r;
    }
    auto const e = extents_in(t, type);
    if (!e) {
        return invalid(error, fmt::format("unknown coordinate type {}", type));
    }
    return sd_bus_reply_method_return(m, "ii", e->x, e->y);
}

int get_size(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    // Type 1 is the window's coordinates, a known type, so the unwrap holds. Any other type would
    // give the same size, as an origin moves only the position.
    auto const e = *extents_in(target_of(m, userdata), 1);
    return sd_bus_reply_method_return(m, "ii", e.width, e.height);
}

int get_layer(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    constexpr std::uint32_t widget_layer = 3, window_layer = 7;
    return sd_bus_reply_method_return(m, "u", t.id == t.window->tree()->root() ? window_layer : widget_layer);
}

int get_mdi_z_order(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t(0)); }

int grab_focus(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    // The reply says that the request was handed to the window. Whether the focus moved shows
    // later, in the tree and its events.
    perform(target_of(m, userdata), A11yAction::Focus);
    return sd_bus_reply_method_return(m, "b", 1);
}

int get_alpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }

// Assistive technology cannot move or resize what the framework lays out.
int refuse(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

// The kind of scroll the client names is not read; whichever it is, the window is asked to bring
// the node into view.
int scroll_to(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    perform(target_of(m, userdata), A11yAction::ScrollIntoView);
    return sd_bus_reply_method_return(m, "b", 1);
}

// refuse can stand behind methods with different arguments because it reads none of them; they
// only have to reply with one boolean.
sd_bus_vtable const component_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", component_contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", get_accessible_at_point, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", get_extents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", get_position, 0),
    SD_BUS_METHOD("GetSize", "", "ii", get_size, 0),
    SD_BUS_METHOD("GetLayer", "", "u", get_layer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", get_mdi_z_order, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", grab_focus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", get_alpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", scroll_to, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", refuse, 0),
    SD_BUS_VTABLE_END};

// ---- Action -------------------------------------------------------------------------------------

int get_n_actions(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                  sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    return sd_bus_message_append(reply, "i", to_int(named_actions(*t.node).size()));
}

// Reads the action index of the call: the action there, or an error for an index out of range.
std::optional<A11yAction> action_at(sd_bus_message* m, Target const& t, sd_bus_error* error, int& r)
{
    // When nothing is returned, r holds the handler's result: the failed read or the error for a
    // bad index. When an action is returned, r is not negative and the handler goes on to its own
    // reply.
    std::int32_t index = 0;
    r = sd_bus_message_read(m, "i", &index);
    if (r < 0) {
        return std::nullopt;
    }
    auto const actions = named_actions(*t.node);
    // Indices count named actions, as in NActions, not the node's full list.
    if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) {
        r = invalid(error, fmt::format("no action at index {} of {}", index, actions.size()));
        return std::nullopt;
    }
    return actions[static_cast<std::size_t>(index)];
}

int get_action_name(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    auto const action = action_at(m, t, error, r);
    if (!action) {
        return r;
    }
    // The unwrap holds since named_actions kept only actions that have a name. The string gives
    // sd-bus the terminating zero it needs.
    return sd_bus_reply_method_return(m, "s", std::string(*action_name(*action)).c_str());
}

int get_action_description(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    // The index is read and checked only so that a bad one is an error here as in GetName; for a
    // good one the description is empty.
    if (!action_at(m, t, error, r)) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", "");
}

int get_key_binding(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    auto const action = action_at(m, t, error, r);
    if (!action) {
        return r;
    }
    // The node's shortcut is taken to trigger its click, so any other action answers with an empty
    // binding.
    std::string const binding = *action == A11yAction::Click ? text(t.node->keyboard_shortcut.value_or(util::SharedString())) : "";
    return sd_bus_reply_method_return(m, "s", binding.c_str());
}

int get_actions(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    return reply_with(m, [&](sd_bus_message* reply) {
        // The entries stand in index order, so the first one is the action that DoAction takes as
        // 0. Description and binding are left empty here; GetKeyBinding gives the shortcut.
        int r = sd_bus_message_open_container(reply, 'a', "(sss)");
        for (A11yAction action : named_actions(*t.node)) {
            std::string const name(*action_name(action));
            if (r >= 0) {
                r = sd_bus_message_append(reply, "(sss)", name.c_str(), "", "");
            }
        }
        return r < 0 ? r : sd_bus_message_close_container(reply);
    });
}

int do_action(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    auto const action = action_at(m, t, error, r);
    if (!action) {
        return r;
    }
    // Only a click depends on where the node stands; the other actions go to it by its id. The
    // test has to come before perform, as a request that was passed on cannot be taken back. The
    // refusal is a reply of false and not an error, because the call itself was well formed.
    if (*action == A11yAction::Click && !pressable_where_it_stands(t)) {
        return sd_bus_reply_method_return(m, "b", 0);
    }
    // Queued behind any action still being handled.
    perform(t, *action);
    return sd_bus_reply_method_return(m, "b", 1);
}

sd_bus_vtable const action_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", get_n_actions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", get_action_description, 0),
    SD_BUS_METHOD("GetName", "i", "s", get_action_name, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", get_action_name, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", get_key_binding, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", get_actions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", do_action, 0),
    SD_BUS_VTABLE_END};

// ---- Text ---------------------------------------------------------------------------------------

int get_character_count(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                        sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    // text_of is unwrapped without a check here and in the other Text methods, which are served
    // only for nodes that node_with_text accepts.
    return sd_bus_message_append(reply, "i", to_int(text_of(*t.node)->char_count()));
}

int get_caret_offset(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                     sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    auto const& selection = t.node->text_selection;
    // The caret is the moving end of the selection. A node without a selection has no caret and
    // answers -1.
    return sd_bus_message_append(reply, "i", selection ? to_int(selection->focus) : -1);
}

// An offset a client gave: within 0..count, else an error for the reply.
std::optional<std::size_t> offset_in(std::int32_t offset, std::size_t count, sd_bus_error* error, int& r)
{
    // The count itself is allowed, as the place after the last character: in a text of 5
    // characters 5 is valid and 6 is not. The sign is tested before the cast.
    if (offset < 0 || static_cast<std::size_t>(offset) > count) {
        r = invalid(error, fmt::format("offset {} is outside the text of {} characters", offset, count));
        return std::nullopt;
    }
    return static_cast<std::size_t>(offset);
}

int get_text(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t start = 0, end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    auto const node_text = text_of(*t.node);
    std::size_t const count = node_text->char_count();
    // -1 for the end is how clients ask for "to the end".
    if (end == -1) {
        end = to_int(count);
    }
    int r = 0;
    auto const from = offset_in(start, count, error, r);
    // The end is checked only when the start was good, so the reply carries the error for the
    // first bad offset.
    auto const to = from ? offset_in(end, count, error, r) : std::nullopt;
    if (!from || !to) {
        return r;
    }
    // Equal offsets give an empty string; 4 to 2 is an error.
    if (*to < *from) {
        return invalid(error, fmt::format("the range {}..{} ends before it starts", start, end));
    }
    return sd_bus_reply_method_return(m, "s", node_text->slice(*from, *to).c_str());
}

// Answers with the unit of text at, before or after an offset, and where it starts and ends. Lines
// come from the layout as they are drawn, when the node has one; every other unit, and lines the
// layout cannot give, are worked out from the text itself.
int text_around(sd_bus_message* m, void* userdata, sd_bus_error* error, Around around, bool granularity)
{
    Target const t = target_of(m, userdata);
    std::int32_t offset = 0;
    std::uint32_t kind = 0;
    if (int r = sd_bus_message_read(m, "iu", &offset, &kind); r < 0) {
        return r;
    }
    // The two families of calls number their units differently, so the flag picks the table the
    // client's number is looked up in. The same number can mean another unit in the other table.
    auto const unit = granularity ? unit_of_granularity(kind) : unit_of_boundary(kind);
    if (!unit) {
        return invalid(error, fmt::format("unknown text unit {}", kind));
    }
    auto const node_text = text_of(*t.node);
    int r = 0;
    auto const at = offset_in(offset, node_text->char_count(), error, r);
    if (!at) {
        return r;
    }
    // A paragraph is asked for as a granularity of its own, and is never a drawn line.
    constexpr std::uint32_t paragraph_granularity = 4;
    // Looks at the client's number as well as the unit, so that a paragraph stays out of the drawn
    // lines even where it is mapped to a unit that lines use too.
    bool const paragraph = granularity && kind == paragraph_granularity;
    bool const lines = !paragraph && (*unit == TextUnit::LineStart || *unit == TextUnit::LineEnd);
    if (lines && t.node->text_layout) {
        // drawn_line can come back empty, and then the search in the text below answers instead.
        if (auto const drawn = drawn_line(*t.node->text_layout, *node_text, *at, *unit, around)) {
            return sd_bus_reply_method_return(m, "sii", node_text->slice(drawn->start, drawn->end).c_str(),
                                              to_int(drawn->start), to_int(drawn->end));
        }
    }
    // The search works on a stretch of the text around the offset rather than on all of it, so
    // offsets change base twice. If the stretch starts at 1000, offset 1012 becomes 12 for the
    // search, and a found range of 10 to 15 goes back to the client as 1010 to 1015.
    TextWindow const window = window_around(*node_text, *at);
    std::size_t const local = *at - window.start;
    CharRange const range = around == Around::At       ? window.text.unit_at(local, *unit)
                            : around == Around::Before ? window.text.unit_before(local, *unit)
                                                       : window.text.unit_after(local, *unit);
    CharRange const found = window.in_text(range);
    // The string is cut from the stretch with the local range, while the offsets sent are those in
    // the whole text. Mixing the two up would go unnoticed in short texts, where the stretch
    // starts at 0.
    return sd_bus_reply_method_return(m, "sii", window.text.slice(range).c_str(), to_int(found.start), to_int(found.end));
}

// This is the one call that reads its number as a granularity; the three below read theirs as a
// boundary.
int get_string_at_offset(sd_bus_message* m, void* u, sd_bus_error* e) { return text_around(m, u, e, Around::At, true); }
int get_text_at_offset(sd_bus_message* m, void* u, sd_bus_error* e) { return text_around(m, u, e, Around::At, false); }
int get_text_before_offset(sd_bus_message* m, void* u, sd_bus_error* e)
{
    return text_around(m, u, e, Around::Before, false);
}
int get_text_after_offset(sd_bus_message* m, void* u, sd_bus_error* e)
{
    return text_around(m, u, e, Around::After, false);
}

int get_character_at_offset(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t offset = 0;
    if (int r = sd_bus_message_read(m, "i", &offset); r < 0) {
        return r;
    }
    auto const node_text = text_of(*t.node);
    std::optional<char32_t> c;
    // Stricter than offset_in: the place after the last character is an offset but holds no
    // character, so it is an error here.
    if (offset >= 0 && static_cast<std::size_t>(offset) < node_text->char_count()) {
        TextWindow const window = window_around(*node_text, static_cast<std::size_t>(offset));
        c = window.text.char_at(static_cast<std::size_t>(offset) - window.start);
    }
    if (!c) {
        return invalid(error, fmt::format("no character at offset {} of {}", offset, node_text->char_count()));
    }
    // The character goes out as its code point: A is 65.
    return sd_bus_reply_method_return(m, "i", static_cast<std::int32_t>(*c));
}

// The run of equally drawn text at an offset, from the node's layout; a text without one is one
// run without attributes.
std::optional<vorn::A11yTextRun> run_at(Target const& t, std::int32_t offset, sd_bus_error* error, int& r)
{
    // An offset at the very end is accepted as well, so a client can ask what applies where the
    // caret stands after the last character.
    std::size_t const count = text_of(*t.node)->char_count();
    auto const at = offset_in(offset, count, error, r);
    if (!at) {
        return std::nullopt;
    }
    if (t.node->text_layout) {
        return t.node->text_layout->run_at(*at);
    }
    // With no layout the run covers the text from 0 to its count, so a client stepping from run to
    // run is done after one.
    return vorn::A11yTextRun{{0, count}, {}};
}

int get_attribute_value(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t offset = 0;
    char const* name = nullptr;
    if (int r = sd_bus_message_read(m, "is", &offset, &name); r < 0) {
        return r;
    }
    int r = 0;
    auto const run = run_at(t, offset, error, r);
    if (!run) {
        return r;
    }
    for (auto const& [key, value] : run->attributes) {
        if (key == name) {
            return sd_bus_reply_method_return(m, "s", value.c_str());
        }
    }
    // An attribute the run does not carry is answered with an empty string, not with an error.
    return sd_bus_reply_method_return(m, "s", "");
}

// GetAttributes and GetAttributeRun: the second's "include defaults" changes nothing, as the text
// has no attributes but those its runs are drawn with.
int get_attribute_run(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t offset = 0;
    // Both calls start with the offset, and that is all that is read; the flag that follows it in
    // GetAttributeRun stays in the message.
    if (int r = sd_bus_message_read(m, "i", &offset); r < 0) {
        return r;
    }
    int r = 0;
    auto const run = run_at(t, offset, error, r);
    if (!run) {
        return r;
    }
    return reply_with(m, [&](sd_bus_message* reply) {
        int result = sd_bus_message_open_container(reply, 'a', "{ss}");
        for (auto const& [key, value] : run->attributes) {
            if (result >= 0) {
                result = sd_bus_message_append(reply, "{ss}", key.c_str(), value.c_str());
            }
        }
        // The dictionary has to be closed first: the two offsets follow it as values of their own
        // and are not part of it.
        if (result >= 0) {
            result = sd_bus_message_close_container(reply);
        }
        return result < 0 ? result : sd_bus_message_append(reply, "ii", to_int(run->range.start), to_int(run->range.end));
    });
}

int get_default_attributes(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "a{ss}", 0); }

// The characters' box where the node says where its text is drawn; otherwise, and for characters
// not laid out, a range of the text is placed at its node.
int get_range_extents(sd_bus_message* m, void* userdata, sd_bus_error* error, bool range)
{
    Target const t = target_of(m, userdata);
    std::int32_t start = 0, end = 0;
    std::uint32_t type = 0;
    // The two calls differ in their arguments: a range has start, end and type, a single character
    // only offset and type. In the second case end stays 0 and is neither checked nor used.
    int r = range ? sd_bus_message_read(m, "iiu", &start, &end, &type) : sd_bus_message_read(m, "iu", &start, &type);
    if (r < 0) {
        return r;
    }
    std::size_t const count = text_of(*t.node)->char_count();
    if (!offset_in(start, count, error, r) || (range && !offset_in(end, count, error, r))) {
        return r;
    }
    auto const origin = origin_of(t, type);
    if (!origin) {
        return invalid(error, fmt::format("unknown coordinate type {}", type));
    }
    // One character is the range from its offset to the next.
    auto const first = static_cast<std::size_t>(range ? std::min(start, end) : start);
    auto const last = range ? static_cast<std::size_t>(std::max(start, end)) : first + 1;
    std::optional<A11yRect> const drawn = t.node->text_layout ? t.node->text_layout->bounds(first, last) : std::nullopt;
    // The layout's box and the node's rectangle are both in window coordinates, so one origin
    // serves for either.
    Extents const e = extents_of(drawn ? *drawn : window_rect(t), *origin);
    return sd_bus_reply_method_return(m, "iiii", e.x, e.y, e.width, e.height);
}

int get_character_extents(sd_bus_message* m, void* u, sd_bus_error* e) { return get_range_extents(m, u, e, false); }
int get_text_range_extents(sd_bus_message* m, void* u, sd_bus_error* e) { return get_range_extents(m, u, e, true); }

// The character drawn at a point, where the node's layout knows it; -1 off the text.
int get_offset_at_point(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    int r = 0;
    auto const point = window_point(m, t, error, r);
    if (!point) {
        return r;
    }
    // The layout is asked in window coordinates, which is why the client's point goes through
    // window_point first, whatever type it came in.
    std::optional<std::size_t> const offset =
        t.node->text_layout ? t.node->text_layout->offset_at(point->first, point->second) : std::nullopt;
    return sd_bus_reply_method_return(m, "i", offset ? to_int(*offset) : -1);
}

int get_n_selections(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Target const t = target_of(m, userdata);
    auto const& selection = t.node->text_selection;
    // A selection whose two ends coincide is only a caret and counts as none, so the answer is 0
    // or 1.
    return sd_bus_reply_method_return(m, "i", selection && selection->anchor != selection->focus ? 1 : 0);
}

int get_selection(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t index = 0;
    if (int r = sd_bus_message_read(m, "i", &index); r < 0) {
        return r;
    }
    auto const& selection = t.node->text_selection;
    // Applies the same rule as GetNSelections: index 0 exists exactly when that call answers 1.
    if (index != 0 || !selection || selection->anchor == selection->focus) {
        return invalid(error, fmt::format("no selection {}", index));
    }
    // Text selected backwards has its anchor after its focus; an anchor at 9 and a focus at 4 are
    // reported as 4 and 9. CaretOffset still tells which end moves.
    return sd_bus_reply_method_return(m, "ii", to_int(std::min(selection->anchor, selection->focus)),
                                      to_int(std::max(selection->anchor, selection->focus)));
}

int get_bounded_ranges(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "a(iisv)", 0); }

// The offsets are not read: the node is brought into view as a whole, not the part of its text the
// client named.
int scroll_substring_to(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    perform(target_of(m, userdata), A11yAction::ScrollIntoView);
    return sd_bus_reply_method_return(m, "b", 1);
}

sd_bus_vtable const text_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", get_character_count, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", get_caret_offset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", get_string_at_offset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", get_text, 0),
    // The framework takes no caret or selection from outside: these answer that nothing moved.
    SD_BUS_METHOD("SetCaretOffset", "i", "b", refuse, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", get_text_before_offset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", get_text_at_offset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", get_text_after_offset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", get_character_at_offset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", get_attribute_value, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", get_attribute_run, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", get_default_attributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", get_character_extents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", get_offset_at_point, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", get_n_selections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", get_selection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", refuse, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", refuse, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", refuse, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", get_text_range_extents, 0),
    SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", get_bounded_ranges, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", get_attribute_run, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", get_default_attributes, 0),
    SD_BUS_METHOD("ScrollSubstringTo", "iiu", "b", scroll_substring_to, 0),
    SD_BUS_METHOD("ScrollSubstringToPoint", "iiuii", "b", refuse, 0),
    SD_BUS_VTABLE_END};

// ---- EditableText -------------------------------------------------------------------------------

// Asks the framework to give the node `value` as its whole text. A node that takes no value from
// outside (the manuscript, whose edits go through the writer's own keys and its history) answers
// that nothing changed.
int set_text(sd_bus_message* m, Target const& t, std::string value)
{
    auto const& actions = t.node->actions;
    if (std::find(actions.begin(), actions.end(), A11yAction::SetValue) == actions.end()) {
        return sd_bus_reply_method_return(m, "b", 0);
    }
    // SetValue replaces the whole text, so InsertText and DeleteText build the complete new text
    // before they come here. The reply says only that the request was passed on.
    perform(t, A11yAction::SetValue, std::move(value));
    return sd_bus_reply_method_return(m, "b", 1);
}

int set_text_contents(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    char const* contents = nullptr;
    if (int r = sd_bus_message_read(m, "s", &contents); r < 0) {
        return r;
    }
    // The characters belong to the message; turning them into a string copies them, so the request
    // can outlive the call.
    return set_text(m, target_of(m, userdata), contents);
}

int insert_text(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t position = 0, length = 0;
    char const* inserted = nullptr;
    if (int r = sd_bus_message_read(m, "isi", &position, &inserted, &length); r < 0) {
        return r;
    }
    auto const node_text = text_of(*t.node);
    std::size_t const count = node_text->char_count();
    int r = 0;
    auto const at = offset_in(position, count, error, r);
    if (!at) {
        return r;
    }
    NodeText const addition(inserted);
    // The length counts characters, a negative one means all of them, and one beyond the inserted
    // text is cut to it. Inserting abc at 2 in hello with length 2 takes ab and gives heabllo.
    std::size_t const take = length < 0 ? addition.char_count() : std::min<std::size_t>(length, addition.char_count());
    std::string value = node_text->slice(0, *at);
    value += addition.slice({0, take});
    value += node_text->slice(*at, count);
    return set_text(m, t, std::move(value));
}

int delete_text(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    Target const t = target_of(m, userdata);
    std::int32_t start = 0, end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    auto const node_text = text_of(*t.node);
    std::size_t const count = node_text->char_count();
    int r = 0;
    auto const from = offset_in(start, count, error, r);
    auto const to = from ? offset_in(end, count, error, r) : std::nullopt;
    if (!from || !to) {
        return r;
    }
    if (*to < *from) {
        return invalid(error, fmt::format("the range {}..{} ends before it starts", start, end));
    }
    // Keeps what lies on either side of the range: deleting 1 to 3 from hello joins h and lo to
    // hlo. An empty range asks for the text as it already is.
    return set_text(m, t, node_text->slice(0, *from) + node_text->slice(*to, count));
}

int copy_text(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

sd_bus_vtable const editable_text_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", set_text_contents, 0),
    SD_BUS_METHOD("InsertText", "isi", "b", insert_text, 0),
    // The clipboard is the writer's, reached through the window's own commands; cutting without
    // copying would lose text, so cut and paste answer that nothing happened.
    SD_BUS_METHOD("CopyText", "ii", "", copy_text, 0),
    SD_BUS_METHOD("CutText", "ii", "b", refuse, 0),
    SD_BUS_METHOD("DeleteText", "ii", "b", delete_text, 0),
    SD_BUS_METHOD("PasteText", "i", "b", refuse, 0),
    SD_BUS_VTABLE_END};

// ---- Value --------------------------------------------------------------------------------------

template <std::optional<double> vorn::A11yProperties::*Field>
int get_number(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
               sd_bus_error*)
{
    // One getter for the four numeric properties, with the field chosen at compile time in the
    // table below. A number the node does not have is reported as 0, since the property has to
    // carry some number.
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    return sd_bus_message_append(reply, "d", (t.node->*Field).value_or(0.0));
}

int set_current_value(sd_bus*, char const* path, char const*, char const*, sd_bus_message* value, void* userdata,
                      sd_bus_error*)
{
    double number = 0.0;
    int r = sd_bus_message_read(value, "d", &number);
    if (r < 0) {
        return r;
    }
    // An action carries its value as a string, so the number is written out: 0.5 becomes the text
    // 0.5. The request is passed on and the setter reports success at once; the property shows the
    // new number when the tree does.
    perform(*resolve(*static_cast<AtspiConnection*>(userdata), path), A11yAction::SetValue, fmt::format("{}", number));
    return 0;
}

int get_value_text(sd_bus*, char const* path, char const*, char const*, sd_bus_message* reply, void* userdata,
                   sd_bus_error*)
{
    Target const t = *resolve(*static_cast<AtspiConnection*>(userdata), path);
    return sd_bus_message_append(reply, "s", text(t.node->value).c_str());
}

sd_bus_vtable const value_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", get_number<&vorn::A11yProperties::min_numeric_value>, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", get_number<&vorn::A11yProperties::max_numeric_value>, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", get_number<&vorn::A11yProperties::numeric_value_step>, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", get_number<&vorn::A11yProperties::numeric_value>, set_current_value, 0, 0),
    SD_BUS_PROPERTY("Text", "s", get_value_text, 0, 0),
    SD_BUS_VTABLE_END};

// ---- Cache --------------------------------------------------------------------------------------

// One item of the cache's list: the object, its application, its parent, its index among the
// parent's children, how many children it has, its interfaces, name, role, description and states.
int append_item(sd_bus_message* reply, Target const& t, std::string const& path, std::int32_t index, std::int32_t children)
{
    // The parts must be appended in the order of the signature: the object, the application and
    // the parent as references, then index and child count, the interfaces, and last name, role,
    // description and the two state words. Each step runs only if those before it succeeded, so
    // the first error is the one returned.
    StateSet const states = states_of_target(t);
    int r = sd_bus_message_open_container(reply, 'r', "(so)(so)(so)iiassusau");
    if (r >= 0) {
        r = append_ref(reply, *t.connection, path);
    }
    if (r >= 0) {
        r = append_ref(reply, *t.connection, root_path);
    }
    if (r >= 0) {
        r = append_parent(reply, t);
    }
    if (r >= 0) {
        r = sd_bus_message_append(reply, "ii", index, children);
    }
    if (r >= 0) {
        r = append_interfaces(reply, t);
    }
    if (r >= 0) {
        r = sd_bus_message_append(reply, "susau", name_of(t).c_str(), role_number_of(t), description_of(t).c_str(), 2,
                                  states.low(), states.high());
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

// Appends the items of `t` and of everything under it, parents before their children.
int append_items(sd_bus_message* reply, Target const& t, std::string const& path, std::int32_t index)
{
    // The children are collected before anything is written, because the item of the parent
    // carries their count and stands before theirs in the reply.
    std::vector<Target> children;
    if (t.is_root()) {
        for (auto const& [number, window] : t.connection->windows()) {
            // As when a client reads one of its objects: reading a window is assistive technology.
            window->activate();
            vorn::A11yTree const* tree = window->tree();
            A11yNode const* node = tree ? tree->node(tree->root()) : nullptr;
            // A window without a tree, or whose root node is not there, adds no item.
            if (node) {
                children.push_back(Target{t.connection, window, tree->root(), node});
            }
        }
    } else {
        for (std::uint64_t child : t.node->children) {
            // Children that the tree names but does not hold are skipped, and the indices count
            // those that are left: of three children with the second one missing, the third gets
            // index 1.
            if (A11yNode const* node = t.window->tree()->node(child)) {
                children.push_back(Target{t.connection, t.window, child, node});
            }
        }
    }
    int r = append_item(reply, t, path, index, to_int(children.size()));
    // Stops at the first item that fails, and the error travels up through each level of the
    // recursion to get_items.
    for (std::size_t i = 0; i < children.size() && r >= 0; ++i) {
        Target const& child = children[i];
        r = append_items(reply, child, path_of(child, child.id), to_int(i));
    }
    return r;
}

// The whole tree in one reply, for a client that reads every object at once (one looking through
// a window for a control) rather than one object a call.
int get_items(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    // A target with nothing but the connection is the application's root, and from there the walk
    // reaches each window.
    Target const root{static_cast<AtspiConnection*>(userdata)};
    return reply_with(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "((so)(so)(so)iiassusau)");
        if (r >= 0) {
            r = append_items(reply, root, root_path, -1);
        }
        return r < 0 ? r : sd_bus_message_close_container(reply);
    });
}

sd_bus_vtable const cache_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", get_items, 0),
    SD_BUS_VTABLE_END};

// ---- signals ------------------------------------------------------------------------------------

// A signal goes out for nearly every frame while a reader listens (a keystroke's text-changed), so
// its body is appended part by part: the format strings of sd_bus_message_append are parsed anew
// for each call.
int append_variant(sd_bus_message* m, char type, void const* value)
{
    // sd-bus wants a variant's content type as a string, so the single type letter gets a
    // terminating zero. The value follows the rule of append_basic: for a string the characters
    // themselves, for a number a pointer to it.
    char const contents[] = {type, '\0'};
    int r = sd_bus_message_open_container(m, 'v', contents);
    if (r >= 0) {
        r = sd_bus_message_append_basic(m, type, value);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// An event's body has a variant in this place whatever the event, so one without data still sends
// the integer 0.
int append_data(sd_bus_message* m, AtspiConnection const& c, std::uint32_t window, Event::Data const& data)
{
    if (auto const* s = std::get_if<std::string>(&data)) {
        return append_variant(m, 's', s->c_str());
    }
    // A 64-bit number here is a node id in the given window, and clients receive it as a reference
    // to that object.
    if (auto const* child = std::get_if<std::uint64_t>(&data)) {
        std::string const path = c.path_of(window, *child);
        return sd_bus_message_append(m, "v", "(so)", c.unique_name().c_str(), path.c_str());
    }
    if (auto const* number = std::get_if<double>(&data)) {
        return append_variant(m, 'd', number);
    }
    std::int32_t const none = 0;
    return append_variant(m, 'i', &none);
}

// `data(m)` appends the event's data, a variant.
template <typename AppendData>
void send_signal(sd_bus* bus, std::string const& path, char const* interface, char const* member,
                 std::string const& detail, std::int32_t detail1, std::int32_t detail2, AppendData const& data)
{
    // The body has the five parts clients expect of an event, in this order: detail, two numbers,
    // the data and a dictionary of properties. If one cannot be appended, the signal is dropped
    // and the caller is not told. The message is released here whether it was sent or not.
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_signal(bus, &m, path.c_str(), interface, member);
    if (r >= 0) {
        r = sd_bus_message_append_basic(m, 's', detail.c_str());
    }
    if (r >= 0) {
        r = sd_bus_message_append_basic(m, 'i', &detail1);
    }
    if (r >= 0) {
        r = sd_bus_message_append_basic(m, 'i', &detail2);
    }
    if (r >= 0) {
        r = data(m);
    }
    // The properties every event carries: none.
    if (r >= 0) {
        // The empty dictionary still has to be opened and closed: without it the body would lack
        // its last part and its signature would differ.
        r = sd_bus_message_open_container(m, 'a', "{sv}");
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(m);
    }
    if (r >= 0) {
        (void)sd_bus_send(bus, m, nullptr);
    }
    sd_bus_message_unref(m);
}

// The member names as they stand on the bus. type_of spells the same kinds in folded form for
// matching listeners, so a new kind needs an entry in both.
char const* member_of(Event::Kind kind)
{
    switch (kind) {
    case Event::Kind::StateChanged: return "StateChanged";
    case Event::Kind::Focus: return "Focus";
    case Event::Kind::ChildrenChanged: return "ChildrenChanged";
    case Event::Kind::PropertyChange: return "PropertyChange";
    case Event::Kind::TextChanged: return "TextChanged";
    case Event::Kind::TextCaretMoved: return "TextCaretMoved";
    case Event::Kind::TextSelectionChanged: return "TextSelectionChanged";
    }
    return "PropertyChange";
}

}  // namespace

// Registers handlers for the whole subtree of paths, not for single objects, so nodes can come and
// go without anything being registered again. The slots are added to the caller's list, and
// dropping them ends the service. The connection's address is kept as userdata, so it must stay
// alive and in place as long as the slots do.
void serve_objects(sd_bus* bus, AtspiConnection& connection, std::vector<sd_bus_slot*>& slots)
{
    struct Served {
        char const* interface;
        sd_bus_vtable const* vtable;
        sd_bus_object_find_t find;
    };
    // Pairs each table with the test for the objects that have it. This array may be local, but
    // the tables may not: sd-bus goes on using them after the call, and they stand at namespace
    // scope.
    Served const served[] = {
        {accessible_interface, accessible_vtable, find<any_object>},
        {application_interface, application_vtable, find<application_root>},
        {component_interface, component_vtable, find<any_node>},
        {action_interface, action_vtable, find<node_with_actions>},
        {text_interface, text_vtable, find<node_with_text>},
        {editable_text_interface, editable_text_vtable, find<editable_node>},
        {value_interface, value_vtable, find<node_with_value>},
    };
    std::string const prefix_path(prefix);
    for (Served const& s : served) {
        sd_bus_slot* slot = nullptr;
        // An interface that fails to register is left out, and the others are still served.
        if (sd_bus_add_fallback_vtable(bus, &slot, prefix_path.c_str(), s.interface, s.vtable, s.find, &connection) >= 0) {
            slots.push_back(slot);
        }
    }
    sd_bus_slot* slot = nullptr;
    // The cache is one object at a fixed path, so it needs no find function and its handler gets
    // the connection straight as userdata.
    if (sd_bus_add_object_vtable(bus, &slot, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", cache_vtable, &connection) >= 0) {
        slots.push_back(slot);
    }
}

void emit_event(sd_bus* bus, AtspiConnection const& connection, std::uint32_t window, Event const& event)
{
    // Focus events have an interface of their own; the other kinds share the object one.
    char const* interface = event.kind == Event::Kind::Focus ? "org.a11y.atspi.Event.Focus" : "org.a11y.atspi.Event.Object";
    send_signal(bus, connection.path_of(window, event.node), interface, member_of(event.kind), event.detail,
                event.detail1, event.detail2,
                [&](sd_bus_message* m) { return append_data(m, connection, window, event.data); });
}

// Sends the event as coming from the application's root. The window serves only to name a node in
// the event's data, as when a child that was added or removed is a window's root.
void emit_from_root(sd_bus* bus, AtspiConnection const& connection, Event const& event, std::uint32_t window)
{
    send_signal(bus, root_path, "org.a11y.atspi.Event.Object", member_of(event.kind), event.detail, event.detail1,
                event.detail2, [&](sd_bus_message* m) { return append_data(m, connection, window, event.data); });
}

void emit_window_event(sd_bus* bus, AtspiConnection const& connection, std::uint32_t window, bool activated,
                       std::string const& title, bool announced)
{
    AtspiBridge const* bridge = connection.window(window);
    vorn::A11yTree const* tree = bridge ? bridge->tree() : nullptr;
    // Before the window has a tree its root goes by node 0, the path children_paths gives for it
    // too.
    std::string const path = connection.path_of(window, tree ? tree->root() : 0);
    std::string const name = text(title);
    // The change of the active state is sent on each call, with 1 for gained and 0 for lost. The
    // window's own event below goes out only when the caller asks for it, and carries the title as
    // its data.
    send_signal(bus, path, "org.a11y.atspi.Event.Object", "StateChanged", "active", activated ? 1 : 0, 0,
                [](sd_bus_message* m) { return sd_bus_message_append(m, "v", "i", 0); });
    if (!announced) {
        return;
    }
    send_signal(bus, path, "org.a11y.atspi.Event.Window", activated ? "Activate" : "Deactivate", "", 0, 0,
                [&](sd_bus_message* m) { return sd_bus_message_append(m, "v", "s", name.c_str()); });
}

}  // namespace vorn_linux::atspi
