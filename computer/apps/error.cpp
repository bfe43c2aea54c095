// The texts of the apps service's errors.

#include "computer/apps/error.h"

#include <fmt/format.h>

namespace computer::apps {

// Turns an error's kind and detail into one sentence for the writer, and tells which kinds cost
// the connection. Kinds without a detail have a fixed sentence.
std::string AppsError::text() const
{
    switch (kind_) {
    case Kind::NotInstalled: return "Cua Driver isn't installed with Orlith";
    case Kind::StartFailed: return fmt::format("Cua Driver couldn't start: {}", detail_);
    case Kind::NoEndpoint: return "Cua Driver didn't open its local endpoint";
    case Kind::Stopped: return fmt::format("Cua Driver stopped: {}", detail_);
    case Kind::TimedOut: return "Cua Driver didn't answer in time";
    case Kind::Unreadable: return fmt::format("Cua Driver answered with something unreadable: {}", detail_);
    case Kind::CallRefused: return fmt::format("Cua Driver refused the call: {}", detail_);
    case Kind::ThreadStopped: return "Cua Driver's thread stopped";
    }
    // Reached only if kind_ holds no named value; a new Kind needs its own case above or its text
    // is empty.
    return {};
}

bool AppsError::drops_connection() const
{
    // A refused call is an answer in itself, so the connection stays in use; after these three no
    // further answer can be relied on.
    return kind_ == Kind::Stopped || kind_ == Kind::TimedOut || kind_ == Kind::Unreadable;
}

}  // namespace computer::apps
