#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace realtime {

// The service's error record, read from the top-level fields of an error frame.
struct ServiceError {
    std::string code;
    std::string message;  // a sentence meant for the writer
    std::optional<std::string> request_id;

    friend bool operator==(ServiceError const&, ServiceError const&) = default;
};

// The failure of a realtime operation. One failure of the connection is handed, as a copy, to
// every operation it ends.
class RealtimeError {
public:
    enum class Kind { SessionEnded, Busy, Unreachable, Interrupted, Closed, Service, Unreadable };

    // Any kind but `Service`, which carries the service's record.
    explicit RealtimeError(Kind kind) : kind_(kind) {}
    static RealtimeError service(ServiceError error)
    {
        RealtimeError result(Kind::Service);
        result.service_ = std::move(error);
        return result;
    }

    Kind kind() const { return kind_; }
    ServiceError const* service_error() const { return service_ ? &*service_ : nullptr; }

    // The text for the writer; for `Service`, the service's own message.
    std::string_view text() const;

    friend bool operator==(RealtimeError const&, RealtimeError const&) = default;

private:
    Kind kind_;
    std::optional<ServiceError> service_;
};

}  // namespace realtime

template <>
struct fmt::formatter<realtime::RealtimeError> : fmt::formatter<std::string_view> {
    auto format(realtime::RealtimeError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.text(), ctx);
    }
};
