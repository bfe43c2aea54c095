#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "api/provenance.h"
#include "assist/host/host_request.h"
#include "vorn/app/app.h"
#include "connection/connection.h"

// The reports of AI text the writer took into a page, posted to the service one at a time, first
// in first out. Best effort: a failed post is logged and dropped, none is repeated, and nothing is
// kept on this computer, so what is still queued when the workspace closes is lost.
namespace workspace::provenance {

inline constexpr char const* target = "workspace::provenance";

// The report of an applied edit: a new id of the kind's prefix, the wall-clock milliseconds and a
// random UUID; the kind's proposal and change kinds; the model key trimmed (none when blank); the
// words of the text and of what it replaced.
api::provenance::ProvenanceEvent event_of(assist::host::Applied const& applied, std::int64_t unix_milliseconds);

class Provenance {
public:
    explicit Provenance(connection::Connection connection) : connection_(std::move(connection)) {}

    // Reports an applied AI edit.
    void record(assist::host::Applied const& applied, vorn::Context<Provenance>& cx);
    // Reports an event made elsewhere (the companion's typed text).
    void append(api::provenance::ProvenanceEvent event, vorn::Context<Provenance>& cx);
    // Posts the event at the front unless a post is under way or nothing waits.
    void send_next(vorn::Context<Provenance>& cx);

    std::deque<api::provenance::ProvenanceEvent> const& queue() const { return queue_; }
    bool sending() const { return sending_.has_value(); }

private:
    connection::Connection connection_;
    std::deque<api::provenance::ProvenanceEvent> queue_;
    std::optional<vorn::Task<void>> sending_;
};

}  // namespace workspace::provenance
