#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"
#include "util/date_time.h"

// The notes the companion keeps because the writer asked it to remember something. The service
// owns them: the application lists, corrects and forgets them, and never makes one itself.
namespace api::vael::memory {

struct Memory {
    std::string id;
    std::string content;
    // None: the note holds in every project.
    std::optional<projects::ProjectId> project_id;
    // The service's count; sent back unchanged so that a note changed elsewhere is not overwritten.
    std::uint64_t revision = 0;
    util::DateTime updated_at;
    bool operator==(Memory const&) const = default;
};

// The listing's reply.
struct Memories {
    std::vector<Memory> memories;
    bool operator==(Memories const&) const = default;
};

// The reply to forgetting a note; whatever it holds is skipped.
struct Removed {
    bool operator==(Removed const&) const = default;
};

// The body of a correction: the new text, the revision it was made from and the project it holds in
// (empty: every project).
struct Correction {
    std::string content;
    std::uint64_t revision = 0;
    std::string project_id;
};

// The body of forgetting a note: the revision it was forgotten at.
struct Forgetting {
    std::uint64_t revision = 0;
};

// The message of a correction whose reply is a note other than the one corrected.
inline constexpr std::string_view another_note = "the saved note is another";

}  // namespace api::vael::memory

namespace util::json {

namespace vm = api::vael::memory;

template <>
struct Schema<vm::Memory> {
    static constexpr std::string_view name = "Memory";
    static constexpr auto fields =
        std::tuple{required("id", &vm::Memory::id), required("content", &vm::Memory::content),
                   optional("project_id", &vm::Memory::project_id), required("revision", &vm::Memory::revision),
                   required("updated_at", &vm::Memory::updated_at)};
};
template <>
struct Schema<vm::Memories> {
    static constexpr std::string_view name = "Memories";
    static constexpr auto fields = std::tuple{required("memories", &vm::Memories::memories)};
};

template <>
struct Schema<vm::Correction> {
    static constexpr std::string_view name = "Correction";
    static constexpr auto fields = std::tuple{required("content", &vm::Correction::content),
                                              required("revision", &vm::Correction::revision),
                                              required("project_id", &vm::Correction::project_id)};
};
template <>
struct Schema<vm::Forgetting> {
    static constexpr std::string_view name = "Forgetting";
    static constexpr auto fields = std::tuple{required("revision", &vm::Forgetting::revision)};
};

template <>
struct Codec<vm::Removed> {
    [[nodiscard]] static Got<vm::Removed> read(Node const& node, Source const& source)
    {
        if (auto fault = read_fieldless(node, source, "Removed")) {
            return std::unexpected(std::move(*fault));
        }
        return vm::Removed{};
    }
    static void write(Writer& writer, vm::Removed const&) { writer.begin_object().end_object(); }
};

}  // namespace util::json
