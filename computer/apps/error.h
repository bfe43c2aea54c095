#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace computer::apps {

// Why a tool call through the driver did not give an answer. The companion tells `NotInstalled`
// apart from the rest; the others reach the writer through their text.
class AppsError {
public:
    enum class Kind : std::uint8_t {
        NotInstalled,
        StartFailed,
        NoEndpoint,
        Stopped,
        TimedOut,
        Unreadable,
        CallRefused,
        ThreadStopped,
    };

    static AppsError not_installed() { return {Kind::NotInstalled, {}}; }
    static AppsError start_failed(std::error_code error) { return {Kind::StartFailed, error.message()}; }
    static AppsError start_failed(std::string text) { return {Kind::StartFailed, std::move(text)}; }
    static AppsError no_endpoint() { return {Kind::NoEndpoint, {}}; }
    static AppsError stopped(std::error_code error) { return {Kind::Stopped, error.message()}; }
    static AppsError stopped(std::string text) { return {Kind::Stopped, std::move(text)}; }
    static AppsError timed_out() { return {Kind::TimedOut, {}}; }
    static AppsError unreadable(std::string text) { return {Kind::Unreadable, std::move(text)}; }
    static AppsError call_refused(std::string text) { return {Kind::CallRefused, std::move(text)}; }
    static AppsError thread_stopped() { return {Kind::ThreadStopped, {}}; }

    Kind which() const { return kind_; }
    // What the variant carries: the I/O error's words or the text.
    std::string const& detail() const { return detail_; }
    // The display text: "Cua Driver stopped: unexpected end of file".
    std::string text() const;
    // After these the connection is dropped and the next call starts a new driver.
    bool drops_connection() const;

    bool operator==(AppsError const&) const = default;

private:
    AppsError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind_;
    std::string detail_;
};

}  // namespace computer::apps
