#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/error.h"

namespace vorn_linux {

// How long a call on a bus may wait for its answer: a service that hangs must not hold the main
// thread for long.
inline constexpr std::uint64_t bus_call_timeout_us = 2'000'000;

// Sleep and wake from logind's PrepareForSleep signal on the system bus. Absent when no system bus
// answers (a container, a session without logind).
class LoginObserver {
public:
    // `prepare_for_sleep` gets true before the computer sleeps and false after it wakes.
    static std::unique_ptr<LoginObserver> connect(std::function<void(bool)> prepare_for_sleep);
    ~LoginObserver();

    // Readable when the bus has something for us; `process` handles it.
    int fd() const;
    void process();

private:
    LoginObserver() = default;
    struct State;
    std::unique_ptr<State> state_;
};

// Shows a file in the file manager through org.freedesktop.FileManager1 on the session bus; an
// error when no file manager answers. Blocks: run it off the main thread.
util::Result<void> show_in_file_manager(std::filesystem::path const& path);

// The desktop portal's file chooser on the session bus. Blocks until the writer answers: run it
// off the main thread. The outer error says the portal is not there; a cancelled dialog is none.
struct PortalOpenOptions {
    std::string title;
    std::optional<std::string> accept_label;
    bool directories = false;
    bool multiple = false;
};
util::Result<std::optional<std::vector<std::filesystem::path>>> portal_open_file(PortalOpenOptions const& options);
util::Result<std::optional<std::filesystem::path>> portal_save_file(std::string const& title,
                                                                     std::filesystem::path const& directory,
                                                                     std::optional<std::string> const& name);

}  // namespace vorn_linux
