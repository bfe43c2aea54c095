/*
 * Holds the plain records that the driver's tools answer with and turns them into JSON text. A
 * tool fills a record and passes it to content(), which has the JSON writer go through the field
 * table given for that type in the second half. Each table pairs a key with a pointer to a member,
 * and records that hold others, such as lists of windows, rely on the tables of their elements
 * too. A new answer therefore needs both a struct and its Schema, and a member without an entry in
 * the table does not reach the output.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "computer/desktop/open_app.h"
#include "computer/driver/naming.h"
#include "computer/driver/outcome.h"
#include "util/json_record.h"

// The structured content of the tools' answers, each described once by a table of its fields.
namespace computer::driver {

// Where an acting tool acted.
struct Acted {
    std::int32_t pid = 0;
    std::uint32_t window_id = 0;
};

// The answer of a refused call: only the code, as one of the names listed for Code below.
struct Refused {
    Code code = Code::unsupported;
};

// A session tool's session and, for the agent cursor, what was asked.
struct SessionAnswer {
    std::string session;
    // Empty for a session tool that was asked nothing about the cursor, which is different from
    // false, where it was asked to be off.
    std::optional<bool> enabled;
};

struct AppList {
    std::vector<open::OpenApp> apps;
};

struct WindowList {
    std::vector<Window> windows;
};

// One element of a window state: the token to name it by and the line that describes it.
struct ListedElement {
    std::string token;
    std::string line;
};

struct WindowState {
    std::string snapshot_id;
    std::int32_t pid = 0;
    std::uint32_t window_id = 0;
    std::vector<ListedElement> elements;
};

struct ClipboardText {
    std::string text;
};

struct Launched {
    std::int32_t pid = 0;
    std::string bundle_id;
};

// An answer's JSON text. A text that is not UTF-8 (a window's title is its app's own bytes) is
// written with U+FFFD, as the answer line around it is: an answer must always go out.
template <typename T>
std::string content(T const& answer)
{
    // If the writer gives no text even so, the answer is an empty object, which is still valid
    // JSON.
    return util::json::write_json(answer, util::json::Writer::BadText::replace).value_or("{}");
}

}  // namespace computer::driver

namespace util::json {

namespace driver_answers = computer::driver;

// The array's size must go along with its entries: one name too many does not compile, but one too
// few leaves an empty name at the end without any warning.
template <>
struct Names<driver_answers::Code> {
    static constexpr std::array<std::string_view, 9> list{"invalid_arguments", "app_not_found", "window_not_found",
                                                          "stale_snapshot",    "element_not_found", "not_accessible",
                                                          "orlith_itself",     "unsupported",       "timed_out"};
};

// The specialisations may stand after content(), since that template looks for a table only when
// it is instantiated with a type. They must come before the first such use. The alias R just
// shortens the member pointers.
template <>
struct Schema<driver_answers::Acted> {
    using R = driver_answers::Acted;
    static constexpr std::string_view name = "Acted";
    static constexpr auto fields = std::tuple{required("pid", &R::pid), required("window_id", &R::window_id)};
};

template <>
struct Schema<driver_answers::Refused> {
    static constexpr std::string_view name = "Refused";
    static constexpr auto fields = std::tuple{required("code", &driver_answers::Refused::code)};
};

template <>
struct Schema<driver_answers::SessionAnswer> {
    using R = driver_answers::SessionAnswer;
    static constexpr std::string_view name = "SessionAnswer";
    // `enabled` is declared optional to match its std::optional member; the session is part of
    // every such answer.
    static constexpr auto fields = std::tuple{required("session", &R::session), optional("enabled", &R::enabled)};
};

template <>
struct Schema<computer::open::OpenWindow> {
    using R = computer::open::OpenWindow;
    static constexpr std::string_view name = "OpenWindow";
    // The member is called `id` but its key is "window_id", the key used for windows in the other
    // answers. Here it is optional, while in a Window it is required.
    static constexpr auto fields = std::tuple{required("title", &R::title), optional("window_id", &R::id)};
};

// The list of windows is written through the OpenWindow table above.
template <>
struct Schema<computer::open::OpenApp> {
    using R = computer::open::OpenApp;
    static constexpr std::string_view name = "OpenApp";
    static constexpr auto fields = std::tuple{required("name", &R::name), required("bundle_id", &R::bundle_id),
                                              required("pid", &R::pid), required("frontmost", &R::frontmost),
                                              required("windows", &R::windows)};
};

// The list sits under a key, so that the answer is an object and not a bare array.
template <>
struct Schema<driver_answers::AppList> {
    static constexpr std::string_view name = "AppList";
    static constexpr auto fields = std::tuple{required("apps", &driver_answers::AppList::apps)};
};

// Used through the flattened entry of Window below, so a key added here would appear among a
// window's own keys and must not repeat one of them.
template <>
struct Schema<driver_answers::Geometry> {
    using R = driver_answers::Geometry;
    static constexpr std::string_view name = "Geometry";
    static constexpr auto fields =
        std::tuple{required("x", &R::x), required("y", &R::y), required("width", &R::width), required("height", &R::height)};
};

// A window as the listings give it: its geometry's keys among its own, its class left out.
template <>
struct Schema<driver_answers::Window> {
    using R = driver_answers::Window;
    static constexpr std::string_view name = "Window";
    static constexpr auto fields = std::tuple{required("window_id", &R::id),         required("pid", &R::pid),
                                              required("title", &R::title),          required("on_screen", &R::on_screen),
                                              required("hidden", &R::hidden),        required("active", &R::active),
                                              flattened(&R::geometry)};
};

template <>
struct Schema<driver_answers::WindowList> {
    static constexpr std::string_view name = "WindowList";
    static constexpr auto fields = std::tuple{required("windows", &driver_answers::WindowList::windows)};
};

template <>
struct Schema<driver_answers::ListedElement> {
    using R = driver_answers::ListedElement;
    static constexpr std::string_view name = "ListedElement";
    static constexpr auto fields = std::tuple{required("token", &R::token), required("line", &R::line)};
};

// The elements are written through the ListedElement table, each as an object with its token and
// line.
template <>
struct Schema<driver_answers::WindowState> {
    using R = driver_answers::WindowState;
    static constexpr std::string_view name = "WindowState";
    static constexpr auto fields = std::tuple{required("snapshot_id", &R::snapshot_id), required("pid", &R::pid),
                                              required("window_id", &R::window_id), required("elements", &R::elements)};
};

template <>
struct Schema<driver_answers::ClipboardText> {
    static constexpr std::string_view name = "ClipboardText";
    static constexpr auto fields = std::tuple{required("text", &driver_answers::ClipboardText::text)};
};

template <>
struct Schema<driver_answers::Launched> {
    using R = driver_answers::Launched;
    static constexpr std::string_view name = "Launched";
    static constexpr auto fields = std::tuple{required("pid", &R::pid), required("bundle_id", &R::bundle_id)};
};

}  // namespace util::json
