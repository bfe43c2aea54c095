// A companion run's records: events, actions, receipts and results.

#include "api/vael/run.h"

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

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

namespace util::json {

namespace {

constexpr std::array<std::string_view, 6> event_kinds{"message", "action", "receipt", "artifact", "state", "text"};

constexpr auto body_kinds = std::make_index_sequence<std::variant_size_v<vr::EventBody>>{};

// The body of kind `kind`, read into `body` by `read(into)` for its payload, a fresh P.
template <typename Read, std::size_t... I>
[[nodiscard]] std::optional<Fault> read_body(std::size_t kind, vr::EventBody& body, Read const& read,
                                             std::index_sequence<I...>)
{
    std::optional<Fault> fault = Fault{};
    auto one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) { fault = read(body.template emplace<N>()); };
    ((kind == I ? (one(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
    return fault;
}

// An event's object as its members come: "sequence" and "run_id" read, "kind" and "payload" set
// aside at `At` (their node, or their place in the text) in the order they came. Only those up
// to the first repeated one are kept, since the body is settled from them in order and a repeat
// fails it there.
template <typename At>
struct EventKeys {
    struct Aside {
        bool kind;
        At at;
    };
    std::optional<std::uint64_t> sequence;
    std::optional<api::vael::RunId> run_id;
    std::array<Aside, 3> aside{};
    std::size_t set_aside = 0;
    bool repeated = false;
    // Whether the event's body holds the first payload, read where it stood (the kind before it).
    bool early = false;

    // Takes the member `key` whose value begins at `value_begin`: reads it by `read<C>()` and says
    // true, or says false for a value left unread (set aside or skipped).
    template <typename Read>
    [[nodiscard]] Got<bool> take(std::string_view key, std::size_t value_begin, At at, Source const& source, Read const& read)
    {
        if (key == "sequence") {
            if (sequence) {
                return std::unexpected(duplicate_field(key, value_begin, source));
            }
            auto value = read.template operator()<Codec<std::uint64_t>>();
            if (!value) {
                return std::unexpected(std::move(value.error()));
            }
            sequence = *value;
            return true;
        }
        if (key == "run_id") {
            if (run_id) {
                return std::unexpected(duplicate_field(key, value_begin, source));
            }
            auto value = read.template operator()<Codec<api::vael::RunId>>();
            if (!value) {
                return std::unexpected(std::move(value.error()));
            }
            run_id = std::move(*value);
            return true;
        }
        bool const kind = key == "kind";
        if ((kind || key == "payload") && !repeated) {
            repeated = std::any_of(aside.begin(), aside.begin() + set_aside,
                                   [&](Aside const& taken) { return taken.kind == kind; });
            aside[set_aside++] = {kind, at};
        }
        return false;
    }

    // The event, once its object has ended at `end`, made in `event`: `read_kind(at)` reads a
    // kind's place in `event_kinds`, `read_payload(kind, at)` the body into `event.body`.
    template <typename Kind, typename Payload>
    [[nodiscard]] std::optional<Fault> settle(std::size_t end, vr::Event& event, Kind const& read_kind,
                                              Payload const& read_payload)
    {
        if (!sequence) {
            return missing_field("sequence", end);
        }
        if (!run_id) {
            return missing_field("run_id", end);
        }
        auto pinned = [&](Fault fault) {
            fault.offset = end;
            return fault;
        };
        // The kind may come before or after its payload.
        std::optional<std::size_t> kind;
        std::optional<At> held;
        bool payload_seen = false;
        bool body = false;
        for (std::size_t i = 0; i < set_aside; ++i) {
            Aside const& member = aside[i];
            if (member.kind) {
                if (kind) {
                    return pinned(Fault{"duplicate field `kind`"});
                }
                Got<std::size_t> read = read_kind(member.at);
                if (!read) {
                    return pinned(std::move(read.error()));
                }
                kind = *read;
                if (held) {
                    if (auto fault = read_payload(*kind, *held)) {
                        return fault;
                    }
                    body = true;
                }
            } else {
                if (payload_seen) {
                    return pinned(Fault{"duplicate field `payload`"});
                }
                payload_seen = true;
                if (!kind) {
                    held = member.at;
                    continue;
                }
                if (!early) {
                    if (auto fault = read_payload(*kind, member.at)) {
                        return fault;
                    }
                }
                body = true;
            }
        }
        if (!kind) {
            return pinned(Fault{"missing field `kind`"});
        }
        if (!body) {
            return pinned(Fault{"missing field `payload`"});
        }
        event.sequence = *sequence;
        event.run_id = std::move(*run_id);
        return std::nullopt;
    }
};

}  // namespace

Got<vr::Event> Codec<vr::Event>::read(Node const& node, Source const& source)
{
    if (node.type != Node::Type::Object) {
        return std::unexpected(wrong_type(node, "struct Event"));
    }
    EventKeys<Node const*> keys;
    for (auto const& member : node.members) {
        auto read = [&]<typename C>() { return C::read(member.value, source); };
        auto taken = keys.take(member.key, member.value.begin, &member.value, source, read);
        if (!taken) {
            return std::unexpected(std::move(taken.error()));
        }
    }
    Source const buffered{Mode::buffered, source.text};
    vr::Event event;
    auto fault = keys.settle(
        node.end, event, [&](Node const* kind) { return read_name(*kind, event_kinds, buffered); },
        [&](std::size_t kind, Node const* payload) {
            auto read = [&]<typename P>(P& into) { return assigned(read_set_aside<P>(*payload, node, source), into); };
            return read_body(kind, event.body, read, body_kinds);
        });
    if (fault) {
        return std::unexpected(std::move(*fault));
    }
    return event;
}

Got<vr::Event> Codec<vr::Event>::read(Cursor& cursor, Source const& source) { return pulled<Codec, vr::Event>(cursor, source); }

std::optional<Fault> Codec<vr::Event>::read(Cursor& cursor, Source const& source, vr::Event& event)
{
    if (!holds(cursor, Node::Type::Object)) {
        return assigned(read_whole<Codec>(cursor, source), event);
    }
    if (!cursor.enter()) {
        return unread();
    }
    Source const buffered{Mode::buffered, source.text};
    auto read_kind = [&](Cursor::Place kind) -> Got<std::size_t> {
        cursor.seek(kind);
        Node name;
        if (!util::json::read_value(cursor, name)) {
            return std::unexpected(unread());
        }
        return read_name(name, event_kinds, buffered);
    };
    EventKeys<Cursor::Place> keys;
    // A kind that reads, met before any payload: the payload that follows it is read where it
    // stands, as the writers send it, instead of once to pass it and again from its place. Where
    // that reading fails, the payload is passed and read once more in order, so that a fault
    // of a member after it is still said first.
    std::optional<std::size_t> kind_first;
    std::string_view key;
    while (cursor.member(key)) {
        Cursor::Place const at = cursor.place();
        auto read = [&]<typename C>() { return pull<C>(cursor, source); };
        std::size_t const before = keys.set_aside;
        auto taken = keys.take(key, cursor.offset(), at, source, read);
        if (!taken) {
            return std::move(taken.error());
        }
        if (*taken) {
            continue;
        }
        bool const aside = keys.set_aside > before;
        if (aside && keys.set_aside == 1 && keys.aside[0].kind) {
            // Read whole whatever it holds; its fault is said in order, when the body is settled.
            if (auto kind = read_kind(at)) {
                kind_first = *kind;
            } else if (cursor.failed()) {
                return unread();
            }
            continue;
        }
        if (aside && kind_first && keys.set_aside == 2 && !keys.aside[1].kind) {
            auto early = [&]<typename P>(P& into) { return read_set_aside<P>(cursor, 0, source, into); };
            if (!read_body(*kind_first, event.body, early, body_kinds)) {
                keys.early = true;
                continue;
            }
            if (cursor.failed()) {
                return unread();
            }
            cursor.seek(at);
        }
        if (!cursor.skip()) {
            return unread();
        }
    }
    if (cursor.failed()) {
        return unread();
    }
    std::size_t const end = cursor.offset();
    Cursor::Place const after = cursor.place();
    auto fault = keys.settle(
        end, event, read_kind,
        [&](std::size_t kind, Cursor::Place payload) {
            cursor.seek(payload);
            auto read = [&]<typename P>(P& into) { return read_set_aside<P>(cursor, end, source, into); };
            return read_body(kind, event.body, read, body_kinds);
        });
    if (!fault) {
        cursor.seek(after);
    }
    return fault;
}

namespace {

// An event as it is written: its body's kind named beside the body.
struct WrittenEvent {
    std::uint64_t sequence = 0;
    std::string_view run_id;
    std::string_view kind;
    std::reference_wrapper<vr::EventBody const> payload;
};

}  // namespace

template <>
struct Schema<WrittenEvent> {
    static constexpr std::string_view name = "Event";
    static constexpr auto fields = std::tuple{required("sequence", &WrittenEvent::sequence), required("run_id", &WrittenEvent::run_id),
                                              required("kind", &WrittenEvent::kind), required("payload", &WrittenEvent::payload)};
};

void Codec<vr::Event>::write(Writer& writer, vr::Event const& event)
{
    write_record(writer, WrittenEvent{event.sequence, event.run_id.text, event_kinds[event.body.index()], std::cref(event.body)});
}

}  // namespace util::json
