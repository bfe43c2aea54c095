#pragma once

#include <string>

#include "util/json_record.h"

namespace orlith::instance {

// One launch request: bring the application forward, or open a callback link.
struct Activation {
    enum class Kind { activate, open_url };
    Kind kind = Kind::activate;
    std::string url;  // the whole link text of an `open_url`

    static Activation activate() { return {}; }
    static Activation open_url(std::string url) { return {Kind::open_url, std::move(url)}; }

    // The compact JSON, tag first: {"type":"activate"} or {"type":"open_url","url":"..."}. The
    // handoff's proofs are taken over exactly these bytes.
    std::string to_json() const;

    bool operator==(Activation const&) const = default;
};

}  // namespace orlith::instance

// An object told by its "type": "activate" with no other key, or "open_url" with its "url".
template <>
struct util::json::Codec<orlith::instance::Activation> {
    [[nodiscard]] static Got<orlith::instance::Activation> read(Node const& node, Source const& source);
    static void write(Writer& writer, orlith::instance::Activation const& activation);
};
