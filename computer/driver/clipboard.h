#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <xcb/xcb.h>

// The CLIPBOARD selection: read as UTF-8 text, and owned and served while the driver runs.
namespace computer::driver {

class Clipboard {
public:
    explicit Clipboard(xcb_connection_t* connection);
    ~Clipboard();
    Clipboard(Clipboard const&) = delete;
    Clipboard& operator=(Clipboard const&) = delete;

    // The clipboard's text, converted by its owner to UTF8_STRING (in INCR chunks when large);
    // empty without an owner; none when the owner does not answer within the limit.
    std::optional<std::string> read(std::chrono::milliseconds limit = std::chrono::seconds(2));

    // Takes the clipboard with the text, and asks a clipboard manager, where one runs, to keep
    // it after the driver ends.
    void write(std::string text);

    // Answers the requests of other clients; every event read off the connection goes here.
    void handle(xcb_generic_event_t const* event);
    // Reads and handles what the server has sent; false once the connection is broken.
    bool serve();

private:
    std::uint32_t atom(char const* name) const;
    void answer_request(xcb_generic_event_t const* event);

    xcb_connection_t* connection_;
    std::uint32_t window_ = 0;
    std::optional<std::string> owned_;
    std::uint32_t clipboard_, targets_, utf8_, text_, incr_, property_, manager_, save_targets_, atom_pair_;
};

}  // namespace computer::driver
