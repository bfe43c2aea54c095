#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Inline formatting: the marks on text and the ordered sets they form.
namespace document {

// The attributes of a link mark; every field may be absent, and absent differs from empty.
struct Link {
    std::optional<std::string> href;
    std::optional<std::string> target;
    std::optional<std::string> rel;
    std::optional<std::string> class_name;

    // A link the system itself makes, such as for a pasted address: it opens in a new browsing
    // context without a referrer.
    static Link create(std::string href);

    bool operator==(Link const&) const = default;
};

// The seven font sizes of a text style, in order.
enum class FontSize : std::uint8_t { S12, S14, S16, S18, S20, S24, S28 };

// The five font classes, in order. The page's appearance names its font with the same classes.
enum class FontClass : std::uint8_t { System, Helvetica, Inter, Serif, Mono };

// Only the exact two-digit texts "12" to "28" parse.
std::optional<FontSize> parse_font_size(std::string_view text);
std::string_view font_size_text(FontSize size);
// Only the exact lower-case names parse.
std::optional<FontClass> parse_font_class(std::string_view text);
std::string_view font_class_text(FontClass font_class);

struct TextStyle {
    std::optional<FontSize> font_size;
    std::optional<FontClass> font_class;

    bool operator==(TextStyle const&) const = default;
};

// The mark kinds in rank order: the rank orders the marks of a set.
enum class MarkKind : std::uint8_t { Link, TextStyle, Bold, Code, Italic, Strike, Underline, Highlight };

// The stored name of a mark kind ("link", "textStyle", "bold", ...).
std::string_view mark_kind_name(MarkKind kind);

class Mark {
public:
    static Mark link(Link link);
    static Mark text_style(TextStyle style);
    static Mark bold() { return Mark(MarkKind::Bold); }
    static Mark code() { return Mark(MarkKind::Code); }
    static Mark italic() { return Mark(MarkKind::Italic); }
    static Mark strike() { return Mark(MarkKind::Strike); }
    static Mark underline() { return Mark(MarkKind::Underline); }
    static Mark highlight() { return Mark(MarkKind::Highlight); }

    MarkKind kind() const { return kind_; }
    std::uint8_t rank() const { return static_cast<std::uint8_t>(kind_); }
    std::string_view name() const { return mark_kind_name(kind_); }

    // The attributes of a link mark; null for every other kind.
    Link const* as_link() const { return link_.get(); }
    // The attributes of a text style; null for every other kind.
    TextStyle const* as_text_style() const { return kind_ == MarkKind::TextStyle ? &style_ : nullptr; }

    bool operator==(Mark const& other) const;

private:
    explicit Mark(MarkKind kind) : kind_(kind) {}

    MarkKind kind_;
    TextStyle style_;
    // Shared: marks are copied into every node that carries them, and link texts can be long.
    std::shared_ptr<Link const> link_;
};

// The marks of one node: ascending rank, at most one mark per kind, and "code" stands alone.
// Immutable and shared: a set is copied into every node its text is cut into, and a page's
// thousands of texts in bold hold one list between them.
class MarkSet {
public:
    MarkSet() = default;

    // The set of exactly these marks (in any order); absent when they cannot form a set.
    static std::optional<MarkSet> from_marks(std::span<Mark const> marks);

    // A new set with `mark` added: it replaces a mark of its kind; "code" clears every other mark,
    // and nothing is added to a set that holds "code".
    MarkSet with(Mark const& mark) const;
    // A new set without any mark of `mark`'s kind, whatever its attributes.
    MarkSet without(Mark const& mark) const { return without(mark.kind()); }
    MarkSet without(MarkKind kind) const;

    bool contains(Mark const& mark) const;
    Mark const* find(MarkKind kind) const;

    bool empty() const { return marks_ == nullptr; }
    std::size_t size() const { return marks_ ? marks_->size() : 0; }
    Mark const& operator[](std::size_t i) const { return (*marks_)[i]; }
    Mark const* begin() const { return marks_ ? marks_->data() : nullptr; }
    Mark const* end() const { return marks_ ? marks_->data() + marks_->size() : nullptr; }

    bool operator==(MarkSet const& other) const;

private:
    // Empty lists are held as none, so that a set without marks takes no allocation.
    explicit MarkSet(std::vector<Mark> marks);

    std::shared_ptr<std::vector<Mark> const> marks_;
};

// The separators of link words (and what the link test drops): U+0000 to U+0020, U+00A0, U+1680,
// U+180E, U+2000 to U+2029, U+205F and U+3000.
bool is_link_whitespace(char32_t c);

// Whether a link to `address` may be stored: no scheme, or one of the listed safe schemes. It
// only judges; an allowed address is stored as it was given.
bool is_allowed_link_uri(std::string_view address);

}  // namespace document
