#include "api/vael/run.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace api::vael::run {

ActionResult ActionResult::nothing(std::string_view summary, std::optional<std::string_view> error_code)
{
    ActionResult result;
    result.stage = Stage::none;
    result.summary = std::string(summary);
    if (error_code) {
        result.error_code = std::string(*error_code);
    }
    return result;
}

ActionResult ActionResult::nothing_from(util::SharedString summary)
{
    return nothing(std::string_view(summary), std::nullopt);
}

namespace {

bool continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that starts with `byte`.
std::size_t sequence_length(unsigned char byte)
{
    if (byte < 0x80) {
        return 1;
    }
    if (byte >= 0xF0) {
        return 4;
    }
    if (byte >= 0xE0) {
        return 3;
    }
    return 2;
}

}  // namespace

std::uint64_t character_count(std::string_view text)
{
    return static_cast<std::uint64_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continues(static_cast<unsigned char>(c)); }));
}

std::string_view first_characters(std::string_view text, std::uint64_t count)
{
    std::size_t at = 0;
    for (std::uint64_t seen = 0; at < text.size() && seen < count; ++seen) {
        at += 1;
        while (at < text.size() && continues(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    }
    return text.substr(0, at);
}

namespace {

// The text from character `start` on.
std::string_view from_character(std::string_view text, std::uint64_t start)
{
    return text.substr(first_characters(text, start).size());
}

template <typename Window>
void fill_window(Window& window, std::string_view whole, std::uint64_t offset)
{
    window.length = character_count(whole);
    window.offset = std::min(offset, window.length);
    window.text = std::string(first_characters(from_character(whole, window.offset), window_characters));
}

}  // namespace

FileText file_window(std::string shown_path, std::string_view whole, std::uint64_t offset)
{
    FileText window;
    window.path = std::move(shown_path);
    fill_window(window, whole, offset);
    return window;
}

NoteText note_window(std::string id, std::string_view title, std::string_view whole, std::uint64_t offset)
{
    NoteText window;
    window.id = std::move(id);
    window.title = std::string(first_characters(title, note_title_characters));
    fill_window(window, whole, offset);
    return window;
}

bool reaches_end(FileText const& window) { return window.offset + character_count(window.text) == window.length; }
bool reaches_end(NoteText const& window) { return window.offset + character_count(window.text) == window.length; }

FoundNote found_note(std::string id, std::string_view title, std::string_view folder, util::DateTime modified_at,
                     std::optional<std::string_view> whole, bool with_text)
{
    FoundNote note;
    note.id = std::move(id);
    note.title = std::string(first_characters(title, note_title_characters));
    note.folder = std::string(first_characters(folder, note_folder_characters));
    note.modified_at = modified_at;
    if (whole) {
        // The opening is measured in UTF-16 units, as Notes counts, and never splits a character.
        std::size_t units = 0;
        std::size_t at = 0;
        while (at < whole->size()) {
            std::size_t const length = sequence_length(static_cast<unsigned char>((*whole)[at]));
            std::size_t const width = length == 4 ? 2 : 1;
            if (units + width > note_opening_units) {
                break;
            }
            units += width;
            at = std::min(at + length, whole->size());
        }
        note.opening = std::string(first_characters(whole->substr(0, at), note_opening_units));
        note.length = character_count(*whole);
        if (with_text) {
            note.text = std::string(first_characters(*whole, note_text_characters));
        }
    }
    return note;
}

FoundFile found_file(std::string shown_path, std::string kind,
                     util::DateTime modified_at, std::uint64_t size, bool folder_document)
{
    return FoundFile{std::move(shown_path), std::move(kind), modified_at, folder_document ? 0 : size};
}

std::string_view font_size_name(std::size_t step)
{
    static constexpr std::array<std::string_view, 7> names{"12", "14", "16", "18", "20", "24", "28"};
    return names[std::min(step, names.size() - 1)];
}

std::string_view line_height_name(std::size_t step)
{
    static constexpr std::array<std::string_view, 4> names{"1.2", "1.4", "1.6", "1.8"};
    return names[std::min(step, names.size() - 1)];
}

}  // namespace api::vael::run

namespace api::json {

namespace {

constexpr std::array<std::string_view, 6> event_kinds{"message", "action", "receipt", "artifact", "state", "text"};

template <std::size_t... I>
[[nodiscard]] Got<vr::EventBody> read_payload(std::size_t kind, Node const& payload, Node const& event, Source const& source,
                                std::index_sequence<I...>)
{
    Got<vr::EventBody> body = std::unexpected(Fault{});
    auto one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        using P = std::variant_alternative_t<N, vr::EventBody>;
        auto read = read_set_aside<P>(payload, event, source);
        if (!read) {
            body = std::unexpected(std::move(read.error()));
        } else {
            body = vr::EventBody(std::in_place_index<N>, std::move(*read));
        }
    };
    ((kind == I ? (one(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
    return body;
}

}  // namespace

Got<vr::Event> Codec<vr::Event>::read(Node const& node, Source const& source)
{
    if (node.type != Node::Type::Object) {
        return std::unexpected(wrong_type(node, "struct Event"));
    }
    std::optional<std::uint64_t> sequence;
    std::optional<vael::RunId> run_id;
    std::vector<util::json::Member const*> aside;
    for (auto const& member : node.members) {
        if (member.key == "sequence") {
            if (sequence) {
                return std::unexpected(duplicate_field(member, source));
            }
            auto read = Codec<std::uint64_t>::read(member.value, source);
            if (!read) {
                return std::unexpected(std::move(read.error()));
            }
            sequence = *read;
        } else if (member.key == "run_id") {
            if (run_id) {
                return std::unexpected(duplicate_field(member, source));
            }
            auto read = Codec<vael::RunId>::read(member.value, source);
            if (!read) {
                return std::unexpected(std::move(read.error()));
            }
            run_id = std::move(*read);
        } else if (member.key == "kind" || member.key == "payload") {
            aside.push_back(&member);
        }
    }
    if (!sequence) {
        return std::unexpected(missing_field("sequence", node));
    }
    if (!run_id) {
        return std::unexpected(missing_field("run_id", node));
    }
    // The body, from the keys set aside: the kind may come before or after its payload.
    auto pinned = [&](Fault fault) {
        fault.offset = node.end;
        return std::unexpected(std::move(fault));
    };
    std::optional<std::size_t> kind;
    Node const* held = nullptr;
    bool payload_seen = false;
    std::optional<vr::EventBody> body;
    Source const buffered{Mode::buffered, source.text};
    constexpr auto kinds = std::make_index_sequence<std::variant_size_v<vr::EventBody>>{};
    for (auto const* member : aside) {
        if (member->key == "kind") {
            if (kind) {
                return pinned(Fault{"duplicate field `kind`"});
            }
            auto read = read_name(member->value, event_kinds, buffered);
            if (!read) {
                return pinned(std::move(read.error()));
            }
            kind = *read;
            if (held) {
                auto payload = read_payload(*kind, *held, node, source, kinds);
                if (!payload) {
                    return std::unexpected(std::move(payload.error()));
                }
                body = std::move(*payload);
            }
        } else {
            if (payload_seen) {
                return pinned(Fault{"duplicate field `payload`"});
            }
            payload_seen = true;
            if (!kind) {
                held = &member->value;
                continue;
            }
            auto payload = read_payload(*kind, member->value, node, source, kinds);
            if (!payload) {
                return std::unexpected(std::move(payload.error()));
            }
            body = std::move(*payload);
        }
    }
    if (!kind) {
        return pinned(Fault{"missing field `kind`"});
    }
    if (!body) {
        return pinned(Fault{"missing field `payload`"});
    }
    return vr::Event{*sequence, std::move(*run_id), std::move(*body)};
}

void Codec<vr::Event>::write(Writer& writer, vr::Event const& event)
{
    writer.begin_object();
    writer.key("sequence").number(event.sequence);
    writer.key("run_id").string(event.run_id.text);
    writer.key("kind").string(event_kinds[event.body.index()]);
    writer.key("payload");
    std::visit(
        [&](auto const& payload) { Codec<std::remove_cvref_t<decltype(payload)>>::write(writer, payload); },
        event.body);
    writer.end_object();
}

}  // namespace api::json
