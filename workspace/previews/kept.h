#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <tuple>

#include "api/error.h"
#include "api/json/record.h"

namespace workspace::previews {

// A card's preview text kept on this computer, with the freshness token it was read under.
struct Kept {
    std::string text;
    std::string freshness_token;

    bool operator==(Kept const&) const = default;
};

// The strict reading (a member missing or given twice, a value not a string or text after the
// record make it unreadable; other members are skipped) and the compact writing.
[[nodiscard]] std::expected<Kept, api::DecodeError> read_kept(std::string_view json);
std::string write_kept(Kept const& kept);

}  // namespace workspace::previews

template <>
struct api::json::Schema<workspace::previews::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr auto fields = std::tuple{required("text", &workspace::previews::Kept::text),
                                              required("freshnessToken", &workspace::previews::Kept::freshness_token)};
};
