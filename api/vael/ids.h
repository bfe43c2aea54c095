#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "util/json_record.h"

// The companion's identifiers. Each is the service's text, held as it came and compared as text;
// the ones this client makes itself are fresh random UUIDs in canonical form.
namespace api::vael {

template <typename Tag>
struct Id {
    std::string text;

    // A fresh version-4 UUID in lower-case hyphenated form. Without entropy from the system the
    // program stops: a fixed or guessed id could join another writer's run or conversation.
    static Id create();

    bool operator==(Id const&) const = default;
    auto operator<=>(Id const&) const = default;
};

struct RunTag;
struct ConversationTag;
struct VoiceTag;
struct ActionTag;

using RunId = Id<RunTag>;
using VoiceId = Id<VoiceTag>;
// Assigned by the service, never made here.
using ActionId = Id<ActionTag>;

struct ConversationId : Id<ConversationTag> {
    static ConversationId create() { return {Id::create()}; }
    // A conversation id kept on this computer, in any of the usual UUID spellings (32 digits,
    // hyphenated, braced, "urn:uuid:" prefixed; digits in either case), brought to canonical form.
    // The error says what was wrong.
    [[nodiscard]] static std::expected<ConversationId, std::string> parse(std::string_view text);
};

// The canonical text of 16 fresh random bytes with the version and variant of a v4 UUID.
std::string fresh_uuid();

template <typename Tag>
Id<Tag> Id<Tag>::create()
{
    return Id{fresh_uuid()};
}

}  // namespace api::vael

template <typename Tag>
struct std::hash<api::vael::Id<Tag>> {
    std::size_t operator()(api::vael::Id<Tag> const& id) const noexcept { return std::hash<std::string>{}(id.text); }
};

template <>
struct std::hash<api::vael::ConversationId> : std::hash<api::vael::Id<api::vael::ConversationTag>> {};

namespace util::json {

// On the wire an id is a plain JSON string.
template <typename Tag>
struct Codec<api::vael::Id<Tag>> {
    [[nodiscard]] static Got<api::vael::Id<Tag>> read(Node const& node, Source const& source)
    {
        auto text = Codec<std::string>::read(node, source);
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return api::vael::Id<Tag>{std::move(*text)};
    }
    static void write(Writer& writer, api::vael::Id<Tag> const& id) { writer.string(id.text); }
};

template <>
struct Codec<api::vael::ConversationId> {
    [[nodiscard]] static Got<api::vael::ConversationId> read(Node const& node, Source const& source)
    {
        auto id = Codec<api::vael::Id<api::vael::ConversationTag>>::read(node, source);
        if (!id) {
            return std::unexpected(std::move(id.error()));
        }
        return api::vael::ConversationId{std::move(*id)};
    }
    static void write(Writer& writer, api::vael::ConversationId const& id) { writer.string(id.text); }
};

}  // namespace util::json
