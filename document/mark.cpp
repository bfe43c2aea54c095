// Marks, their attributes and the ordered sets they form.

#include "document/mark.h"

#include <algorithm>
#include <array>

#include "document/utf16.h"

namespace document {

Link Link::create(std::string href)
{
    return Link{std::move(href), std::string("_blank"), std::string("noopener noreferrer"), std::nullopt};
}

namespace {

// The three tables follow the declaration order of their enums, since the enum value is the index:
// FontSize::S16 is 2 and font_size_texts[2] is "16". An enum and its table must change together.
constexpr std::array<std::string_view, 7> font_size_texts{"12", "14", "16", "18", "20", "24", "28"};
constexpr std::array<std::string_view, 5> font_class_texts{"system", "helvetica", "inter", "serif", "mono"};
constexpr std::array<std::string_view, 8> mark_names{"link",   "textStyle", "bold",      "code",
                                                     "italic", "strike",    "underline", "highlight"};

}  // namespace

std::optional<FontSize> parse_font_size(std::string_view text)
{
    for (std::size_t i = 0; i < font_size_texts.size(); ++i) {
        if (font_size_texts[i] == text) {
            return static_cast<FontSize>(i);
        }
    }
    return std::nullopt;
}

std::string_view font_size_text(FontSize size) { return font_size_texts[static_cast<std::size_t>(size)]; }

std::optional<FontClass> parse_font_class(std::string_view text)
{
    for (std::size_t i = 0; i < font_class_texts.size(); ++i) {
        if (font_class_texts[i] == text) {
            return static_cast<FontClass>(i);
        }
    }
    return std::nullopt;
}

std::string_view font_class_text(FontClass font_class)
{
    return font_class_texts[static_cast<std::size_t>(font_class)];
}

std::string_view mark_kind_name(MarkKind kind) { return mark_names[static_cast<std::size_t>(kind)]; }

Mark Mark::link(Link link)
{
    Mark mark(MarkKind::Link);
    mark.link_ = std::make_shared<Link const>(std::move(link));
    return mark;
}

Mark Mark::text_style(TextStyle style)
{
    Mark mark(MarkKind::TextStyle);
    mark.style_ = style;
    return mark;
}

bool Mark::operator==(Mark const& other) const
{
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
    case MarkKind::Link:
        // Copies of one mark share the pointer, so the attribute texts are compared only for links
        // made separately.
        return link_ == other.link_ || *link_ == *other.link_;
    case MarkKind::TextStyle:
        return style_ == other.style_;
    default:
        return true;
    }
}

MarkSet::MarkSet(std::vector<Mark> marks)
{
    if (!marks.empty()) {
        // An empty list leaves marks_ null, and empty() relies on that: it tests the pointer, not
        // the size.
        marks_ = std::make_shared<std::vector<Mark> const>(std::move(marks));
    }
}

bool MarkSet::operator==(MarkSet const& other) const
{
    return marks_ == other.marks_ || std::equal(begin(), end(), other.begin(), other.end());
}

MarkSet MarkSet::with(Mark const& mark) const
{
    if (contains(mark)) {
        return *this;
    }
    if (mark.kind() == MarkKind::Code) {
        return MarkSet(std::vector<Mark>{mark});
    }
    std::vector<Mark> result;
    bool inserted = false;
    result.reserve(size() + 1);
    for (Mark const& member : *this) {
        if (member.kind() == MarkKind::Code) {
            return *this;
        }
        // The old mark of this kind is dropped here, and the new one still lands by rank. Adding
        // italic (4) to bold (2) and strike (5) puts it before strike: 2, 4, 5.
        if (member.kind() == mark.kind()) {
            continue;
        }
        if (!inserted && member.rank() > mark.rank()) {
            result.push_back(mark);
            inserted = true;
        }
        result.push_back(member);
    }
    if (!inserted) {
        result.push_back(mark);
    }
    return MarkSet(std::move(result));
}

MarkSet MarkSet::without(MarkKind kind) const
{
    if (find(kind) == nullptr) {
        return *this;
    }
    std::vector<Mark> result;
    for (Mark const& member : *this) {
        if (member.kind() != kind) {
            result.push_back(member);
        }
    }
    return MarkSet(std::move(result));
}

std::optional<MarkSet> MarkSet::from_marks(std::span<Mark const> marks)
{
    // Marks already in rank order, one per kind, with "code" only alone, are the set as they
    // stand: as a page stores them, so every marked text it reads back takes one list, not three.
    bool const ordered = std::adjacent_find(marks.begin(), marks.end(), [](Mark const& a, Mark const& b) {
                             // With `>=` two marks of the same kind also count as out of order, so
                             // ordered means strictly rising ranks.
                             return a.rank() >= b.rank();
                         }) == marks.end();
    // none_of also holds for no marks at all, so an empty span gives an empty set here.
    bool const code_alone = marks.size() == 1 || std::none_of(marks.begin(), marks.end(), [](Mark const& mark) {
                                return mark.kind() == MarkKind::Code;
                            });
    if (ordered && code_alone) {
        return MarkSet(std::vector<Mark>(marks.begin(), marks.end()));
    }
    MarkSet built;
    for (Mark const& mark : marks) {
        // Adding one by one applies the rules of with(), and a mark it drops or replaces then
        // shows as a difference from the sorted input. Bold and code give only code, so the result
        // is absent; italic and bold give bold, italic on both sides.
        built = built.with(mark);
    }
    std::vector<Mark> sorted(marks.begin(), marks.end());
    // Sorting keeps duplicates, so the same mark given twice fails the comparison too.
    std::stable_sort(sorted.begin(), sorted.end(), [](Mark const& a, Mark const& b) { return a.rank() < b.rank(); });
    if (!std::equal(built.begin(), built.end(), sorted.begin(), sorted.end())) {
        return std::nullopt;
    }
    return built;
}

// Compares attributes as well, unlike find(), which looks at the kind alone: a link to another
// address is found but not contained.
bool MarkSet::contains(Mark const& mark) const { return std::find(begin(), end(), mark) != end(); }

Mark const* MarkSet::find(MarkKind kind) const
{
    for (Mark const& member : *this) {
        if (member.kind() == kind) {
            // Points into the shared list, so it lasts only as long as some set holds that list.
            return &member;
        }
    }
    return nullptr;
}

bool is_link_whitespace(char32_t c)
{
    return c <= 0x20 || c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x2029) || c == 0x205F ||
           c == 0x3000;
}

bool is_allowed_link_uri(std::string_view address)
{
    // A copy without whitespace and with A to Z in lower case, used only to judge the scheme: "HT
    // TP:x" is read as "http:x".
    std::string cleaned;
    cleaned.reserve(address.size());
    std::size_t i = 0;
    while (i < address.size()) {
        std::size_t const start = i;
        char32_t const c = utf16::decode(address, i);
        if (is_link_whitespace(c)) {
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            cleaned.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            cleaned.append(address.substr(start, i - start));
        }
    }
    // A scheme starts with a letter, so "/a", "#b" or an address with nothing left has none and is
    // allowed.
    if (cleaned.empty() || cleaned[0] < 'a' || cleaned[0] > 'z') {
        return true;
    }
    static constexpr std::array<std::string_view, 10> schemes{"http", "https", "ftp",    "ftps", "mailto",
                                                              "tel",  "callto", "sms", "cid",  "xmpp"};
    for (std::string_view scheme : schemes) {
        // The colon must follow directly: "httpx:a" matches no entry and goes on to the loop
        // below.
        if (cleaned.size() > scheme.size() && cleaned.starts_with(scheme) && cleaned[scheme.size()] == ':') {
            return true;
        }
    }
    for (std::size_t k = 1; k < cleaned.size(); ++k) {
        char const c = cleaned[k];
        if ((c >= 'a' && c <= 'z') || c == '+' || c == '-' || c == '.') {
            continue;
        }
        // The first character outside the run decides: "foo:x" stops at the colon and is refused,
        // "page/a:b" stops at the slash and is allowed.
        return c != ':';
    }
    return true;
}

}  // namespace document
