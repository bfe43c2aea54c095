// The text of the service's error record.

#include "realtime/error.h"

namespace realtime {

// Gives the writer a fixed sentence for each kind of failure except Service, which shows the
// service's own message, or empty text without a record. That message is viewed in place, so the
// view must not outlive the error.
std::string_view RealtimeError::text() const
{
    switch (kind_) {
    case Kind::SessionEnded: return "Your session has ended. Sign in again.";
    case Kind::Busy: return "Orlith is busy. Try again in a moment.";
    case Kind::Unreachable: return "Orlith could not be reached.";
    case Kind::Interrupted:
        return "The connection to Orlith was interrupted and the result could not be recovered. No new generation "
               "was started.";
    case Kind::Closed: return "The connection to Orlith was closed.";
    case Kind::Service: return service_ ? std::string_view(service_->message) : std::string_view();
    case Kind::Unreadable: return "Orlith sent a message this version cannot read.";
    }
    return {};
}

}  // namespace realtime
