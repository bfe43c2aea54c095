// Apps' accessibility trees over AT-SPI: elements, actions, text and values.

#include "computer/driver/accessibility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <atspi/atspi.h>
#include <fmt/format.h>

#include "util/utf8.h"

namespace computer::driver {

namespace {

// How long an app gets to answer one question about its tree.
constexpr int answer_limit_ms = 2000;

using Handle = std::shared_ptr<AtspiAccessible>;

// Takes over the one reference the caller got from libatspi and drops it with the last copy of the
// handle. A null pointer gives a handle that tests false; its deleter still runs, hence the check
// inside.
Handle held(AtspiAccessible* accessible)
{
    return Handle(accessible, [](AtspiAccessible* a) {
        if (a != nullptr) {
            g_object_unref(a);
        }
    });
}

// Owns a string that libatspi allocated and frees it at the end of the scope. g_free accepts null,
// and value() turns null into an empty string, so a failed call needs no branch of its own.
struct Text {
    gchar* text = nullptr;
    ~Text() { g_free(text); }
    std::string value() const { return text != nullptr ? std::string(text) : std::string(); }
};

// An error of the library as the tool's failure; none when there was none.
std::optional<Failure> failure_of(GError*& error)
{
    if (error == nullptr) {
        return std::nullopt;
    }
    std::string const message = error->message != nullptr ? error->message : "";
    // Frees the error and sets the caller's pointer back to null, so the same variable can go into
    // the next call. The message was copied above because it goes with the error.
    g_clear_error(&error);
    // libdbus says "Did not receive a reply", GDBus "Timeout was reached".
    if (message.find("imeout") != std::string::npos || message.find("id not receive a reply") != std::string::npos) {
        return Failure{Code::timed_out, "The app did not answer about its accessibility tree within 2 seconds."};
    }
    return Failure{Code::not_accessible, fmt::format("The app's accessibility tree could not be read: {}.", message)};
}

// The bus name and object path identify the element across calls, and the handle in it keeps the
// accessible alive as long as the element exists. A missing name or path becomes an empty string.
Element element_of(Handle const& accessible)
{
    auto const* object = ATSPI_OBJECT(accessible.get());
    return {object->app != nullptr && object->app->bus_name != nullptr ? object->app->bus_name : "",
            object->path != nullptr ? object->path : "", accessible};
}

// The cast holds for elements made by element_of(), whose handle is an AtspiAccessible. The
// pointer is borrowed: the element keeps the reference.
AtspiAccessible* accessible_of(Element const& element)
{
    return static_cast<AtspiAccessible*>(element.handle.get());
}

// Stops at the first error, so the list may be partial when `error` is set; callers must look at
// the error before trusting the list. A child that comes back null without an error is skipped.
std::vector<Handle> children_of(AtspiAccessible* parent, GError*& error)
{
    std::vector<Handle> children;
    auto const count = atspi_accessible_get_child_count(parent, &error);
    // The text set here must contain "Timeout", since failure_of() tells a timeout by the message
    // alone.
    if (count < 0 && error == nullptr) {
        // libatspi gives up on an app that does not answer within its limit (a stopped one)
        // without saying so: the count is -1 and no error is set.
        g_set_error_literal(&error, g_quark_from_static_string("cua-driver"), 0, "Timeout: the app did not answer");
    }
    for (gint i = 0; i < count && error == nullptr; ++i) {
        if (auto* child = atspi_accessible_get_child_at_index(parent, i, &error)) {
            children.push_back(held(child));
        }
    }
    return children;
}

// The states' short names joined by commas, such as "enabled,focusable"; empty when the element
// gives no state set. The enum class is referenced while its names are read and released
// afterwards.
std::string states_of(AtspiAccessible* accessible)
{
    std::string states;
    AtspiStateSet* set = atspi_accessible_get_state_set(accessible);
    if (set == nullptr) {
        return states;
    }
    GArray* kinds = atspi_state_set_get_states(set);
    auto* names = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
    for (guint i = 0; kinds != nullptr && i < kinds->len; ++i) {
        auto const kind = g_array_index(kinds, AtspiStateType, i);
        if (GEnumValue const* value = g_enum_get_value(names, kind)) {
            states += (states.empty() ? "" : ",") + std::string(value->value_nick);
        }
    }
    g_type_class_unref(names);
    if (kinds != nullptr) {
        g_array_free(kinds, TRUE);
    }
    g_object_unref(set);
    return states;
}

// An element that gives no state set counts as not having the state; no error is reported.
bool has_state(AtspiAccessible* accessible, AtspiStateType state)
{
    AtspiStateSet* set = atspi_accessible_get_state_set(accessible);
    bool const has = set != nullptr && atspi_state_set_contains(set, state);
    if (set != nullptr) {
        g_object_unref(set);
    }
    return has;
}

// The first 200 characters of text, cut at a character's end.
std::string first_characters(std::string const& text)
{
    // `at` counts bytes and `n` characters: 300 two-byte letters stop at byte 400, never inside a
    // letter.
    std::size_t at = 0;
    for (int n = 0; n < 200 && at < text.size(); ++n) {
        at += util::utf8::decode_lossy(text, at).len;
    }
    return util::utf8::lossy(text.substr(0, at));
}

// Builds one line, for instance: button "OK" [enabled,focusable]. When `error` is set on return,
// the line is empty or incomplete and must not be used.
std::string line_of(AtspiAccessible* accessible, GError*& error)
{
    Text role{atspi_accessible_get_role_name(accessible, &error)};
    // GLib calls want an error pointer that is still null, so the name is asked for only when the
    // role was answered.
    Text name{error == nullptr ? atspi_accessible_get_name(accessible, &error) : nullptr};
    if (error != nullptr) {
        return {};
    }
    std::string line = fmt::format("{} \"{}\" [{}]", role.value(), util::utf8::lossy(name.value()), states_of(accessible));
    // A value takes precedence: an element offering both interfaces shows its number and not its
    // text.
    if (AtspiValue* value = atspi_accessible_get_value_iface(accessible)) {
        auto const current = atspi_value_get_current_value(value, &error);
        g_object_unref(value);
        line += fmt::format(" value {}", current);
    } else if (AtspiText* text = atspi_accessible_get_text_iface(accessible)) {
        auto const count = atspi_text_get_character_count(text, &error);
        // Offsets are in characters, so at most 200 are fetched even from a long document.
        // first_characters() applies the limit again to what the app really sends.
        Text shown{error == nullptr && count > 0 ? atspi_text_get_text(text, 0, std::min(count, 200), &error) : nullptr};
        g_object_unref(text);
        if (shown.text != nullptr) {
            line += " text \"" + first_characters(shown.value()) + "\"";
        }
    }
    return line;
}

// None means there is no component interface or no rectangle came back; only `error` tells a
// failed call from an element without a place.
std::optional<Geometry> extents_of(AtspiAccessible* accessible, GError*& error)
{
    AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
    if (component == nullptr) {
        return std::nullopt;
    }
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    if (rect == nullptr) {
        return std::nullopt;
    }
    // Negative sizes are raised to 0 before the conversion, where -1 would turn into 4294967295.
    Geometry const geometry{rect->x, rect->y, std::uint32_t(std::max(0, rect->width)), std::uint32_t(std::max(0, rect->height))};
    g_free(rect);
    return geometry;
}

// The app's frame that is the window: the one titled as it is, else the one at its place, else
// the app's only frame.
[[nodiscard]] std::expected<Handle, Failure> frame_of(std::int32_t pid, Window const& window)
{
    // Three results are possible: a frame, an empty handle when nothing matches, or a failure when
    // an app that matters did not answer. Callers test for the failure first and then for the
    // empty handle.
    GError* error = nullptr;
    std::optional<Failure> unanswered;
    auto const desktop = held(atspi_get_desktop(0));
    if (!desktop) {
        return Handle();
    }
    // If listing the desktop's children fails, the loop ends at once and the error is reported
    // after it.
    for (auto const& app : children_of(desktop.get(), error)) {
        if (error != nullptr) {
            break;
        }
        auto const app_pid = std::int32_t(atspi_accessible_get_process_id(app.get(), &error));
        if (error != nullptr) {
            // An app that does not say who it is may be the one asked for, not answering.
            unanswered = failure_of(error);
            continue;
        }
        if (app_pid != pid) {
            continue;
        }
        // From here on the app is the one asked about: that it does not answer is the failure.
        auto const frames = children_of(app.get(), error);
        for (auto const& frame : frames) {
            Text name{error == nullptr ? atspi_accessible_get_name(frame.get(), &error) : nullptr};
            // An untitled window must not match an untitled frame by name, so it is left to the
            // comparison by place.
            if (error == nullptr && name.value() == window.title && !window.title.empty()) {
                return frame;
            }
        }
        for (auto const& frame : frames) {
            auto const extents = error == nullptr ? extents_of(frame.get(), error) : std::nullopt;
            // Position may differ by up to 64 on each axis but the size must be equal. For a
            // window at 100,100, a frame of the same size at 100,137 matches and one at 100,170
            // does not.
            if (error == nullptr && extents && std::abs(extents->x - window.geometry.x) <= 64 &&
                std::abs(extents->y - window.geometry.y) <= 64 && extents->width == window.geometry.width &&
                extents->height == window.geometry.height) {
                return frame;
            }
        }
        if (auto failed = failure_of(error)) {
            return std::unexpected(*failed);
        }
        // With several frames and no match there is no telling which is meant, so the search goes
        // on to any further app with the same pid.
        if (frames.size() == 1) {
            return frames.front();
        }
    }
    if (auto failed = failure_of(error)) {
        return std::unexpected(*failed);
    }
    // Only a timeout is passed on, since a silent app may be the one wanted. Other failures to
    // name a process are dropped, and the result is then an empty handle.
    if (unanswered && unanswered->code == Code::timed_out) {
        return std::unexpected(*unanswered);
    }
    return Handle();
}

// Visits the frame's elements depth first, at most 32 deep and 2000 in all, until `visit` says stop.
template <typename Visit>
std::optional<Failure> walk(Handle const& frame, Visit&& visit)
{
    GError* error = nullptr;
    std::size_t visited = 0;
    // A stack of elements still to visit, each with its depth; the frame has depth 0. The visit
    // limit also ends the walk in a tree that loops back on itself.
    std::vector<std::pair<Handle, std::size_t>> pending{{frame, 0}};
    while (!pending.empty() && visited < most_elements) {
        auto [node, depth] = std::move(pending.back());
        pending.pop_back();
        ++visited;
        // The visitor reports a failed call through `error` and may still return true: the check
        // below ends the walk. After a false, the last line looks at the error instead.
        if (!visit(node, error)) {
            break;
        }
        if (error != nullptr) {
            return failure_of(error);
        }
        // Children are fetched only while they stay within the limit, so the deepest elements
        // visited have depth 31, which makes 32 levels with the frame.
        if (depth + 1 < deepest_element) {
            auto children = children_of(node.get(), error);
            if (error != nullptr) {
                return failure_of(error);
            }
            // Pushed last to first, so that the first child is on top of the stack and is visited
            // next, with all its descendants before its sibling.
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                pending.emplace_back(std::move(*child), depth + 1);
            }
        }
    }
    return failure_of(error);
}

}  // namespace

std::unique_ptr<Accessibility> Accessibility::open()
{
    // atspi_init answers 0 at its first call and 1 when it had been called; it cannot tell a
    // missing bus, so the desktop is asked for once.
    if (atspi_init() > 1) {
        return nullptr;
    }
    // The limit holds for the whole library, not for one object, and is set before the first
    // question below.
    atspi_set_timeout(answer_limit_ms, answer_limit_ms);
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (desktop == nullptr) {
        return nullptr;
    }
    g_object_unref(desktop);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Accessibility>(new Accessibility());
}

Accessibility::~Accessibility() = default;

// Finds the window's frame, then describes each element that walk() visits. One failed element
// fails the whole read: the entries gathered so far are discarded.
std::expected<std::optional<Accessibility::Read>, Failure> Accessibility::read(std::int32_t pid, Window const& window) const
{
    auto const frame = frame_of(pid, window);
    if (!frame) {
        return std::unexpected(frame.error());
    }
    if (!*frame) {
        return std::nullopt;
    }
    Read read;
    auto const failed = walk(*frame, [&](Handle const& node, GError*& error) {
        auto line = line_of(node.get(), error);
        // Both lists grow together, so the line at an index always describes the element at that
        // index.
        if (error == nullptr) {
            read.elements.push_back(element_of(node));
            read.lines.push_back(std::move(line));
        }
        return true;
    });
    if (failed) {
        return std::unexpected(*failed);
    }
    return read;
}

// Looks through the element's actions in the app's order and carries out the first one with a
// known name. False means there was nothing to press, so a caller can tell that from a refusal,
// which is a failure.
std::expected<bool, Failure> Accessibility::press(Element const& element) const
{
    GError* error = nullptr;
    AtspiAction* action = atspi_accessible_get_action_iface(accessible_of(element));
    if (action == nullptr) {
        return false;
    }
    std::optional<gint> chosen;
    auto const count = atspi_action_get_n_actions(action, &error);
    for (gint i = 0; i < count && error == nullptr && !chosen; ++i) {
        Text name{atspi_action_get_action_name(action, i, &error)};
        // The comparison is exact: an action named "Click" is not taken.
        if (name.value() == "click" || name.value() == "press" || name.value() == "activate") {
            chosen = i;
        }
    }
    bool done = false;
    if (chosen && error == nullptr) {
        done = atspi_action_do_action(action, *chosen, &error) != FALSE;
    }
    // Released before the results are examined, so that every return below leaves nothing held.
    g_object_unref(action);
    if (auto failed = failure_of(error)) {
        return std::unexpected(*failed);
    }
    // A refused press is reported, not retried with the pointer: the app refuses where a click at
    // the element's centre would miss it (scrolled out of view, under another control).
    if (chosen && !done) {
        return std::unexpected(Failure{Code::not_accessible, "The app refused to press that element; it may be out of view or covered."});
    }
    // A chosen action that was not done has already returned, so true here means the press was
    // carried out.
    return chosen.has_value();
}

std::expected<std::optional<Geometry>, Failure> Accessibility::extents(Element const& element) const
{
    GError* error = nullptr;
    auto const geometry = extents_of(accessible_of(element), error);
    if (auto failed = failure_of(error)) {
        return std::unexpected(*failed);
    }
    return geometry;
}

std::expected<bool, Failure> Accessibility::insert_text(Element const& element, std::string const& text) const
{
    GError* error = nullptr;
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(accessible_of(element));
    // Offering the interface is not enough: the element must also be in the editable state. The
    // interface is released here because this branch leaves before the common release below.
    if (editable == nullptr || !has_state(accessible_of(element), ATSPI_STATE_EDITABLE)) {
        if (editable != nullptr) {
            g_object_unref(editable);
        }
        return false;
    }
    gint caret = 0;
    if (AtspiText* shown = atspi_accessible_get_text_iface(accessible_of(element))) {
        // A negative caret offset, which an app without a caret may give, becomes 0, so the text
        // goes in at the start. The same holds when there is no text interface at all.
        caret = std::max(0, atspi_text_get_caret_offset(shown, &error));
        g_object_unref(shown);
    }
    bool inserted = false;
    if (error == nullptr) {
        inserted = atspi_editable_text_insert_text(editable, caret, text.c_str(), gint(text.size()), &error);
    }
    g_object_unref(editable);
    if (auto failed = failure_of(error)) {
        return std::unexpected(*failed);
    }
    // An app may refuse the insertion (a field whose text only its own keys change): then the
    // text goes by keys instead of being reported typed.
    return inserted;
}

// Tries the value as a number on the Value interface first, then as text on the editable text. The
// string "40" moves a slider to 40, but in a field without the Value interface it becomes the
// field's contents.
std::expected<bool, Failure> Accessibility::set_value(Element const& element, util::json::Value const& value) const
{
    GError* error = nullptr;
    bool done = false;
    std::optional<double> number;
    if (value.is(util::json::Value::Type::Number)) {
        number = value.number;
    } else if (value.is(util::json::Value::Type::String)) {
        auto const text = std::string(value.text);
        char* end = nullptr;
        double const parsed = std::strtod(text.c_str(), &end);
        // The whole string must be a number: "12.5" is taken, while "12px" stops early at the p.
        // The empty string needs its own test because its end is also its start, and strtod
        // accepts "inf" and "nan", which are refused here.
        if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(parsed)) {
            number = parsed;
        }
    }
    if (AtspiValue* held_value = atspi_accessible_get_value_iface(accessible_of(element)); held_value != nullptr && number) {
        done = atspi_value_set_current_value(held_value, *number, &error);
        g_object_unref(held_value);
    } else {
        if (held_value != nullptr) {
            g_object_unref(held_value);
        }
        // Reached without a Value interface or without a number. A JSON number for an element that
        // has only text changes nothing and gives false.
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(accessible_of(element));
        if (editable != nullptr && value.is(util::json::Value::Type::String)) {
            done = atspi_editable_text_set_text_contents(editable, std::string(value.text).c_str(), &error);
        }
        if (editable != nullptr) {
            g_object_unref(editable);
        }
    }
    if (auto failed = failure_of(error)) {
        return std::unexpected(*failed);
    }
    return done;
}

std::expected<std::optional<Element>, Failure> Accessibility::focused_editable(std::int32_t pid, Window const& window) const
{
    auto const frame = frame_of(pid, window);
    if (!frame) {
        return std::unexpected(frame.error());
    }
    if (!*frame) {
        return std::nullopt;
    }
    std::optional<Element> found;
    auto const failed = walk(*frame, [&](Handle const& node, GError*&) {
        // Both states are needed, since a focused button takes no text. The walk ends at the first
        // match.
        if (has_state(node.get(), ATSPI_STATE_FOCUSED) && has_state(node.get(), ATSPI_STATE_EDITABLE)) {
            found = element_of(node);
            return false;
        }
        return true;
    });
    if (failed) {
        return std::unexpected(*failed);
    }
    return found;
}

// Follows the path one name at a time, pressing each item and then searching beneath it for the
// next. An empty path succeeds without pressing anything once the frame is found.
std::expected<void, Failure> Accessibility::invoke_menu(std::int32_t pid, Window const& window, std::vector<std::string> const& path) const
{
    auto const frame = frame_of(pid, window);
    if (!frame) {
        return std::unexpected(frame.error());
    }
    if (!*frame) {
        return std::unexpected(Failure{Code::not_accessible, "The window offers no accessibility tree, so its menus cannot be read."});
    }
    Handle within = *frame;
    for (auto const& name : path) {
        Handle item;
        // A menu opened by the item before it may show its items only once the app has drawn it.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(within == *frame ? 0 : answer_limit_ms);
        for (;;) {
            // Accepts any role with "menu" in it, such as "menu" or "menu item". The starting
            // element is excluded, so in a path like File, File the second name is looked for
            // inside the first. The limits of walk() count anew from each starting element.
            auto const failed = walk(within, [&](Handle const& node, GError*& error) {
                Text role{atspi_accessible_get_role_name(node.get(), &error)};
                if (error != nullptr || role.value().find("menu") == std::string::npos || node == within) {
                    return true;
                }
                Text named{atspi_accessible_get_name(node.get(), &error)};
                if (named.value() == name) {
                    item = node;
                    return false;
                }
                return true;
            });
            if (failed) {
                return std::unexpected(*failed);
            }
            // In the window's frame the deadline is already past, so the first name gets a single
            // search. Later names are retried every 50 ms for up to 2 seconds.
            if (item || std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // libatspi caches what it has read; without clearing that, the next search could see
            // the menu as it was before it opened.
            atspi_accessible_clear_cache(within.get());
        }
        if (!item) {
            return std::unexpected(Failure{Code::element_not_found, fmt::format("No menu item is named \"{}\".", name)});
        }
        // Also done for the last name, whose press is the command itself.
        auto const pressed = press(element_of(item));
        if (!pressed) {
            return std::unexpected(pressed.error());
        }
        if (!*pressed) {
            return std::unexpected(Failure{Code::unsupported, fmt::format("The menu item \"{}\" cannot be opened.", name)});
        }
        // The next name is searched for only below this item, so an item of the same name in
        // another menu cannot be taken.
        within = item;
    }
    return {};
}

}  // namespace computer::driver
