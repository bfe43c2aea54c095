#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

struct xcb_connection_t;

namespace vorn_linux::testing {

// An Xvfb of the test's own on a display number away from the usual ones (other test runs on this
// machine start their own servers); a number already taken makes the server exit, and the next is
// tried. `screen` is the root's size, as "WIDTHxHEIGHTxDEPTH"; `options` go to Xvfb as they stand
// (say "-extension", "MIT-SHM" for a server without shared memory).
class PrivateXServer {
public:
    explicit PrivateXServer(std::string const& screen = "320x240x24", std::vector<std::string> const& options = {});
    ~PrivateXServer();
    PrivateXServer(PrivateXServer const&) = delete;
    PrivateXServer& operator=(PrivateXServer const&) = delete;

    // A connection of the test's own; null when the server did not start.
    xcb_connection_t* connection() const { return connection_; }
    std::string const& display() const { return display_; }

private:
    pid_t pid_ = -1;
    xcb_connection_t* connection_ = nullptr;
    std::string display_;
};

}  // namespace vorn_linux::testing
