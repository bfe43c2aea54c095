#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What is open on the writer's desktop, as the companion is told of it and the driver lists it.
namespace computer::open {

// A window's document: a local file by its absolute path, or a web page by its address.
struct File {
    std::string path;  // absolute, valid UTF-8, at most 1,024 bytes
    bool operator==(File const&) const = default;
};
struct Web {
    std::string url;  // http or https, at most 2,048 bytes
    bool operator==(Web const&) const = default;
};
using WindowDocument = std::variant<std::monostate, File, Web>;

struct OpenWindow {
    std::optional<std::uint32_t> id;  // the X window
    std::string title;                // empty when the window has none
    WindowDocument document;
    bool operator==(OpenWindow const&) const = default;
};

struct OpenApp {
    std::string name;       // the desktop entry's name in the writer's language, else the window class
    std::string bundle_id;  // the desktop entry's id, else the window's instance name
    std::int32_t pid = 0;
    bool frontmost = false;  // owns the topmost window on screen
    std::vector<OpenWindow> windows;
    bool operator==(OpenApp const&) const = default;
};

}  // namespace computer::open

namespace computer::apps {

// An application as the companion names it.
struct App {
    std::string bundle_id;
    std::string name;
    bool operator==(App const&) const = default;
};

}  // namespace computer::apps
