// Reading and writing the companion's commands and their arguments.

#include "api/vael/command.h"

#include <fmt/format.h>

namespace api::vael::command {

namespace {

// A tag's position is the number of its `Kind`, so the list must keep the enum's order:
// "edit_text" sits at 4, the value of `Kind::edit_text`. `tag` indexes the list and `read_tag`
// searches it. An entry too few would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kind_count> tags{
    "observe", "navigate", "highlight", "write_text", "edit_text", "undo_edit", "clear_page", "format_text",
    "replace_text", "editor", "export_document", "import_document", "delete_page", "delete_project",
    "set_appearance", "generate_outline", "find_files", "read_file", "find_notes", "read_note", "use_computer",
    "import_file", "import_note", "create_chat", "research_chat", "journey", "update_preference",
    "set_writing_voice", "set_project_voice", "set_profile_name", "create_cards", "rename_project", "rename_page",
    "move_page", "edit_scene", "move_scene", "delete_scene", "restore_scene", "edit_card", "create_scenes",
    "link_cards", "remember", "forget", "create_project", "create_page", "delete_card", "restore_card",
    "move_card", "unlink_cards", "duplicate_page", "duplicate_project",
};

// The key under which kinds 1 to 25 carry their argument, and the variant's own name for the
// array form's length error.
constexpr std::array<std::string_view, argued_kinds> argument_keys{
    "", "navigation", "highlight", "write", "edit", "undo_edit", "clear_page", "formatting", "replace", "editor",
    "export", "import", "page_deletion", "project_deletion", "appearance", "outline", "find_files", "read_file",
    "find_notes", "read_note", "use_computer", "import_file", "import_note", "chat", "research", "journey",
};
// All three tables are read with the kind's number. Kind 12 has the tag "delete_page", the
// argument key "page_deletion" and the variant name "DeletePage", so a change of order in one must
// be made in the others.
constexpr std::array<std::string_view, argued_kinds> variant_names{
    "Observe", "Navigate", "Highlight", "WriteText", "EditText", "UndoEdit", "ClearPage", "FormatText",
    "ReplaceText", "Editor", "ExportDocument", "ImportDocument", "DeletePage", "DeleteProject", "SetAppearance",
    "GenerateOutline", "FindFiles", "ReadFile", "FindNotes", "ReadNote", "UseComputer", "ImportFile", "ImportNote",
    "CreateChat", "ResearchChat", "Journey",
};

// Rust's quoted form of a text, as the occurrence errors show it.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        // Each `continue` goes on with the loop over the text, so a character with a short escape
        // does not reach the checks below the switch.
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\t': out += "\\t"; continue;
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        case 0: out += "\\0"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\u{{{:x}}}", c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // The C1 controls, U+0080 to U+009F.
            out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(text[i + 1]));
            ++i;
        } else {
            // The bytes of other multi-byte characters pass through one at a time, unchanged.
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string_view phrase(Placement placement)
{
    switch (placement) {
    case Placement::end: return "at the end of the page";
    case Placement::cursor: return "at your cursor";
    case Placement::before: return "before the paragraph";
    case Placement::after: return "after the paragraph";
    case Placement::paragraph_end: return "at the end of the paragraph";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

std::expected<Occurrence, std::string> Occurrence::try_from(std::string_view text)
{
    if (text == "unique") {
        return Occurrence{Case::unique, 0};
    }
    if (text == "first") {
        return Occurrence{Case::first, 0};
    }
    if (text == "all") {
        return Occurrence{Case::all, 0};
    }
    // The error quotes the whole input, not `digits`, so a leading sign shows: "+x" gives
    // `occurrence "+x": invalid digit found in string`.
    auto fail = [&](std::string_view reason) -> std::expected<Occurrence, std::string> {
        return std::unexpected(fmt::format("occurrence {}: {}", quoted(text), reason));
    };
    // This must come before `digits.front()`, which is undefined on an empty view.
    if (text.empty()) {
        return fail("cannot parse integer from empty string");
    }
    std::string_view digits = text;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // A lone "+" ends here; "++1" fails in the loop, at its second plus.
    if (digits.empty()) {
        return fail("invalid digit found in string");
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return fail("invalid digit found in string");
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit keeps `value` within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap. "4294967296" fails at its last digit, and "99999999999x" is
        // reported as too large because the loop stops before the "x".
        if (value > 4294967295u) {
            return fail("number too large to fit in target type");
        }
    }
    // Tested on the finished number, so "00" and "+0" are refused like "0", while "007" passes as
    // 7.
    if (value == 0) {
        return fail("number would be zero for non-zero type");
    }
    return Occurrence{Case::numbered, static_cast<std::uint32_t>(value)};
}

std::string Occurrence::text() const
{
    switch (kind) {
    case Case::unique: return "unique";
    case Case::first: return "first";
    case Case::all: return "all";
    case Case::numbered: return std::to_string(number);
    }
    return "unique";
}

std::optional<std::uint32_t> FormatText::position_of(std::size_t index) const
{
    // With three passages and positions {5, 0}, index 0 gives 5, index 1 nothing because of the 0,
    // and index 2 nothing because the list is shorter. An index past the passages gives nothing
    // even if a position exists for it.
    if (index >= passages.size() || index >= positions.size() || positions[index] == 0) {
        return std::nullopt;
    }
    return positions[index];
}

// The argument stays `std::monostate` whatever the kind. The reader also starts argued commands
// this way and then fills the argument in.
Command Command::bare(Kind kind)
{
    Command command;
    command.kind = kind;
    return command;
}

// The index is not checked, so `kind` must be one of the enumerators.
std::string_view tag(Kind kind) { return tags[static_cast<std::size_t>(kind)]; }

}  // namespace api::vael::command

namespace util::json {

using vc::Command;
using vc::Kind;

Got<vc::Occurrence> Codec<vc::Occurrence>::read(Node const& node, Source const& source)
{
    auto text = Codec<std::string>::read(node, source);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    auto occurrence = vc::Occurrence::try_from(*text);
    if (!occurrence) {
        // `try_from` knows only the text, so the place of the fault, the end of the string node,
        // is added here.
        return std::unexpected(Fault{std::move(occurrence.error()), node.end});
    }
    return *occurrence;
}

namespace {

// The tag: a string naming a kind, or (buffered only) the kind's index.
[[nodiscard]] Got<Kind> read_tag(Node const& node, Source const& source)
{
    if (node.type == Node::Type::String) {
        // The position of the match is itself the kind, which holds only while `tags` follows the
        // enum.
        for (std::size_t i = 0; i < vc::kind_count; ++i) {
            if (vc::tags[i] == node.text) {
                return static_cast<Kind>(i);
            }
        }
        return std::unexpected(unknown_variant(node.text, vc::tags, node.end));
    }
    // In a buffered source 4 means `edit_text` and 51 is out of range. In text the same number
    // falls through to the wrong type error.
    if (!source.is_text() && node.type == Node::Type::Number) {
        if (auto const index = node.as_unsigned(); index && node.is_integer_token()) {
            if (*index >= vc::kind_count) {
                return std::unexpected(wrong_value(node, fmt::format("variant index 0 <= i < {}", vc::kind_count)));
            }
            return static_cast<Kind>(*index);
        }
    }
    return std::unexpected(wrong_type(node, "variant identifier"));
}

// Reads the argument of `kind` into the command, from the parsed value.
template <std::size_t... I>
std::optional<Fault> read_argument(Command& command, Node const& value, Node const& whole, Source const& source,
                                   std::index_sequence<I...>)
{
    std::optional<Fault> fault;
    // The alternative's type must be known at compile time, so the index travels as the type of
    // the parameter. The `std::monostate` of `observe` has nothing to read and is skipped.
    auto one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        using A = std::variant_alternative_t<N, vc::Argument>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
            auto read = read_set_aside<A>(value, whole, source);
            if (!read) {
                fault = std::move(read.error());
            } else {
                // Emplacing by index keeps `argument.index()` equal to the kind's number, as
                // `Command` expects.
                command.argument.emplace<N>(std::move(*read));
            }
        }
    };
    // The fold below compares this number with 0 to 25 in turn and runs `one` for the match alone.
    // A kind of 26 or more would match nothing and return no fault.
    std::size_t const index = static_cast<std::size_t>(command.kind);
    ((index == I ? (one(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
    return fault;
}

// Both tests are needed: `observe` is 0, below the limit of 26, yet its alternative is empty.
bool argued(Kind kind) { return static_cast<std::size_t>(kind) < vc::argued_kinds && kind != Kind::observe; }

}  // namespace

Got<Command> Codec<Command>::read(Node const& node, Source const& source)
{
    constexpr auto arguments = std::make_index_sequence<vc::argued_kinds>{};
    if (node.type == Node::Type::Object) {
        util::json::Member const* tag = nullptr;
        Kind kind = Kind::observe;
        // The tag is sought first because it decides the argument's key and may stand after the
        // argument. The loop runs to the end even once the tag is found, so that a second "kind"
        // is caught.
        for (auto const& member : node.members) {
            if (member.key != "kind") {
                continue;
            }
            if (tag) {
                return std::unexpected(duplicate_field(member, source));
            }
            tag = &member;
            auto read = read_tag(member.value, source);
            if (!read) {
                return std::unexpected(std::move(read.error()));
            }
            kind = *read;
        }
        if (!tag) {
            return std::unexpected(missing_field("kind", node));
        }
        Command command = Command::bare(kind);
        // For a kind without an argument, members other than "kind" are ignored, not refused.
        if (!argued(kind)) {
            return command;
        }
        std::string_view const key = vc::argument_keys[static_cast<std::size_t>(kind)];
        bool found = false;
        for (auto const& member : node.members) {
            if (member.key != key) {
                continue;
            }
            if (found) {
                return std::unexpected(Fault{fmt::format("duplicate field `{}`", key), node.end});
            }
            found = true;
            // The argument is read as soon as it is met, so a fault in it is reported ahead of a
            // later duplicate.
            if (auto fault = read_argument(command, member.value, node, source, arguments)) {
                return std::unexpected(std::move(*fault));
            }
        }
        if (!found) {
            return std::unexpected(missing_field(key, node));
        }
        return command;
    }
    if (node.type == Node::Type::Array) {
        if (node.items.empty()) {
            return std::unexpected(missing_field("kind", node));
        }
        auto kind = read_tag(node.items.front(), source);
        if (!kind) {
            return std::unexpected(std::move(kind.error()));
        }
        Command command = Command::bare(*kind);
        // Counts the elements behind the tag; the check for an empty array above keeps the
        // subtraction from wrapping.
        std::size_t const after = node.items.size() - 1;
        if (!argued(*kind)) {
            // ["observe", 1] fails with "invalid length 1, expected 0 elements in sequence".
            if (after > 0) {
                return std::unexpected(
                    Fault{fmt::format("invalid length {}, expected 0 elements in sequence", after), node.end});
            }
            return command;
        }
        if (after == 0) {
            return std::unexpected(Fault{
                fmt::format("invalid length 0, expected struct variant Command::{} with 1 element",
                            vc::variant_names[static_cast<std::size_t>(*kind)]),
                node.end});
        }
        // Read before the check for surplus elements, so a bad argument is reported rather than a
        // bad length.
        if (auto fault = read_argument(command, node.items[1], node, source, arguments)) {
            return std::unexpected(std::move(*fault));
        }
        if (after > 1) {
            return std::unexpected(
                Fault{fmt::format("invalid length {}, expected 1 element in sequence", after), node.end});
        }
        return command;
    }
    return std::unexpected(wrong_type(node, "internally tagged enum Command"));
}

namespace {

// Picks the alternative by `argument.index()`, not by the command's kind; an empty argument writes
// neither key nor value.
template <std::size_t... I>
void write_argument(Writer& writer, vc::Argument const& argument, std::index_sequence<I...>)
{
    auto one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        using A = std::variant_alternative_t<N, vc::Argument>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
            writer.key(vc::argument_keys[N]);
            Codec<A>::write(writer, std::get<N>(argument));
        }
    };
    ((argument.index() == I ? (one(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
}

}  // namespace

// The output takes the object form, with the tag first. Tag and argument come from separate
// fields, so they agree only if the command keeps its kind and argument in step.
void Codec<Command>::write(Writer& writer, Command const& command)
{
    writer.begin_object();
    writer.key("kind").string(vc::tag(command.kind));
    write_argument(writer, command.argument, std::make_index_sequence<vc::argued_kinds>{});
    writer.end_object();
}

}  // namespace util::json
