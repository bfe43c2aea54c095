#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/ids.h"

// The reader lens: the personas that read a page, and the target of a lens report.
namespace api::lens {

enum class Persona : std::uint8_t { critic, cheerleader, poet, editor, plotter, reader };

inline constexpr std::array<std::string_view, 6> persona_names{"critic", "cheerleader", "poet", "editor", "plotter", "reader"};

inline std::string_view name(Persona persona) { return persona_names[static_cast<std::size_t>(persona)]; }

// What a lens report is about.
struct LensTarget {
    std::string id;
    std::string kind;
    std::optional<projects::ProjectId> project_id;
    std::optional<pages::PageId> page_id;
    std::optional<std::uint32_t> page_number;
    std::optional<std::uint64_t> from_position;
    std::optional<std::uint64_t> to_position;
    std::string text;
    std::string label;
    std::string quote_hint;
    bool operator==(LensTarget const&) const = default;
};

}  // namespace api::lens
