// Reading another program's XML file into elements with their byte spans.

#include "vorn_linux/recent/xml_elements.h"

#include <fmt/format.h>

#include "util/try.h"
#include "util/utf8.h"

namespace vorn_linux::xml {

// Turns XML text into a flat vector of elements linked by index, and answers lookups over it.
// Document::read builds a Reader, which checks every character first and then moves one cursor,
// at_, through the declaration, the prolog, the root element and what follows it. Each reading
// step starts with at_ on its construct and leaves it just past; the first failure ends the read
// with a message and a byte position. Names are views into the caller's text, so that text must
// outlive the Document, while attribute values are strings of their own. Spans count bytes from
// the start of the text, a byte order mark included.
Attribute const* Element::attribute(std::string_view attribute_name) const
{
    // The whole written name is compared, so asking for "href" does not find "xlink:href". The
    // pointer leads into this element's own vector and lasts only as long as that does.
    for (auto const& attribute : attributes) {
        if (attribute.name == attribute_name) {
            return &attribute;
        }
    }
    return nullptr;
}

std::string_view Element::prefix() const
{
    // The split is at the first colon: "a:b" gives "a", and a name without a colon gives an empty
    // prefix.
    auto const colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view Element::local_name() const
{
    // Splits at the same colon as prefix(), so the two always agree: "a:b" gives "b", and "b"
    // gives itself.
    auto const colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::string_view> Document::namespace_uri(std::size_t index, std::string_view prefix) const
{
    // An empty prefix asks for the default namespace, which is declared by plain "xmlns"; prefix
    // "d" looks for "xmlns:d".
    std::string const declaration = prefix.empty() ? "xmlns" : fmt::format("xmlns:{}", prefix);
    // Walks from the element up to the root, whose parent is `none`, so the nearest declaration
    // wins. A declaration with an empty value is still found and gives an empty view, which
    // differs from nullopt. The view points into the stored attribute and must not outlive the
    // Document.
    for (auto i = index; i != none; i = elements_[i].parent) {
        if (auto const* attribute = elements_[i].attribute(declaration)) {
            return attribute->value;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> Document::children(std::size_t index, std::string_view ns, std::string_view local_name) const
{
    std::vector<std::size_t> found;
    for (auto child : elements_[index].children) {
        auto const& element = elements_[child];
        if (element.local_name() != local_name) {
            continue;
        }
        // The lookup starts at the child, because a child may declare the very prefix it uses. An
        // undeclared prefix gives nullopt, which equals no `ns`. With a non-empty `ns`, an
        // unprefixed child can still match through an inherited "xmlns"; with an empty one, only
        // the missing prefix counts.
        bool const in_namespace = ns.empty() ? element.prefix().empty() : namespace_uri(child, element.prefix()) == ns;
        if (in_namespace) {
            found.push_back(child);
        }
    }
    return found;
}

namespace {

// Just the four characters XML counts as white space; std::isspace would add others and depend on
// the locale.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Non-ASCII bytes are taken as name characters: the text is known to be UTF-8, and no edit here
// depends on the finer classes of the XML name rules.
bool is_name_start(char c)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and the last
    // comparison false.
    auto const u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

// Digits, "-" and "." may continue a name but not start one. The colon counts as a name character,
// so read_name() takes "a:b" in one piece.
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool is_xml_char(char32_t c)
{
    // The gaps are the other control characters, the surrogates and U+FFFE and U+FFFF. Both raw
    // text and character references are held to this, so a reference cannot bring in what the text
    // may not hold.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, which is enough for the encoding names and the "xml" target
        // compared here.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Holds the state of a single read: the text, the cursor and the Document being filled. read()
// moves the Document out at its end, so a Reader serves for one call.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    util::Result<Document> read()
    {
        // Runs before any parsing, so the later steps can go byte by byte: in valid UTF-8 no byte
        // of a longer sequence can be mistaken for "<", "&" or a quote.
        auto checked = check_characters();
        ORLITH_TRY(checked);
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            // Only the cursor skips the byte order mark. It stays in text_, so spans still fit the
            // caller's bytes.
            at_ = 3;
        }
        // The space after "<?xml" is required so that "<?xml-stylesheet ...?>" at the start is
        // left to read_misc() as an ordinary instruction.
        if (text_.substr(at_, 5) == "<?xml" && at_ + 5 < text_.size() && is_space(text_[at_ + 5])) {
            auto declaration = read_declaration();
            ORLITH_TRY(declaration);
        }
        auto prolog = read_misc(true);
        ORLITH_TRY(prolog);
        // read_elements() relies on this check: its first pass must open an element, since its
        // other branches look at the innermost open one.
        if (!looking_at("<") || at_ + 1 >= text_.size() || !is_name_start(text_[at_ + 1])) {
            return fail("holds no element");
        }
        auto root = read_elements();
        ORLITH_TRY(root);
        auto epilog = read_misc(false);
        ORLITH_TRY(epilog);
        // read_misc() stops at the first thing it does not know, so anything but the end here is a
        // second element, stray text or a late document type.
        if (at_ != text_.size()) {
            return fail("holds more than one root element or text after it");
        }
        document_.text_ = text_;
        return std::move(document_);
    }

private:
    std::unexpected<util::Error> fail(std::string_view what) const
    {
        // `what` continues the sentence "the XML ...", so it begins with a verb or with words that
        // fit there. The position is wherever at_ stands, so callers fail before moving on when
        // they want to point at the fault.
        return util::fail(fmt::format("the XML {} (at byte {})", what, at_));
    }

    bool looking_at(std::string_view what) const { return text_.substr(at_, what.size()) == what; }

    void skip_space()
    {
        while (at_ < text_.size() && is_space(text_[at_])) {
            ++at_;
        }
    }

    util::Result<void> check_characters() const
    {
        // Must come before the loop, which uses the result of decode() without testing it.
        if (!util::utf8::is_valid(text_)) {
            return util::fail("the XML is not UTF-8 text");
        }
        for (std::size_t i = 0; i < text_.size();) {
            auto const c = util::utf8::decode(text_, i);
            if (!is_xml_char(c->c)) {
                return util::fail(fmt::format("the XML holds the character U+{:04X}, which XML does not allow (at byte {})",
                                              std::uint32_t(c->c), i));
            }
            // Steps by the length of the decoded character, so `i` stays on a character's first
            // byte and is the position to report.
            i += c->len;
        }
        return {};
    }

    util::Result<std::string_view> read_name()
    {
        auto const begin = at_;
        if (at_ >= text_.size() || !is_name_start(text_[at_])) {
            return fail("has no name where one must be");
        }
        while (at_ < text_.size() && is_name_char(text_[at_])) {
            ++at_;
        }
        return text_.substr(begin, at_ - begin);
    }

    // Up to and past `end`; fails when the text ends first.
    util::Result<std::string_view> read_until(std::string_view end, std::string_view what)
    {
        // at_ moves only when `end` is found, so a failure reports where the unfinished content
        // began and not the end of the text.
        auto const found = text_.find(end, at_);
        if (found == std::string_view::npos) {
            return fail(fmt::format("ends inside {}", what));
        }
        auto const inside = text_.substr(at_, found - at_);
        at_ = found + end.size();
        return inside;
    }

    util::Result<void> read_declaration()
    {
        at_ += 5;
        auto inside = read_until("?>", "the XML declaration");
        ORLITH_TRY(inside);
        auto const key = inside->find("encoding");
        // A declaration without an encoding is accepted: the bytes have already been checked as
        // UTF-8.
        if (key == std::string_view::npos) {
            return {};
        }
        auto rest = inside->substr(key + 8);
        auto const quote = rest.find_first_of("'\"");
        // Closes with the same kind of quote that opened the value. A missing opening quote passes
        // npos on, so one test below covers both cases.
        auto const close = quote == std::string_view::npos ? quote : rest.find(rest[quote], quote + 1);
        if (close == std::string_view::npos) {
            return fail("declaration's encoding has no value");
        }
        auto const encoding = rest.substr(quote + 1, close - quote - 1);
        if (!equals_ignoring_case(encoding, "UTF-8") && !equals_ignoring_case(encoding, "UTF8")) {
            return fail(fmt::format("is in the encoding {:?}, not UTF-8", encoding));
        }
        return {};
    }

    util::Result<void> read_comment()
    {
        at_ += 4;
        // XML forbids "--" within a comment, so the first one must belong to "-->". Both "<!-- a
        // -- b -->" and "<!-- a --->" fail at the test that follows.
        auto inside = read_until("--", "a comment");
        ORLITH_TRY(inside);
        if (!looking_at(">")) {
            return fail("has \"--\" inside a comment");
        }
        ++at_;
        return {};
    }

    util::Result<void> read_processing_instruction()
    {
        at_ += 2;
        auto target = read_name();
        ORLITH_TRY(target);
        // XML reserves this target in any mix of case. The real declaration was consumed by
        // read(), so one met here stands in the wrong place.
        if (equals_ignoring_case(*target, "xml")) {
            return fail("has an XML declaration that is not at its start");
        }
        auto inside = read_until("?>", "a processing instruction");
        ORLITH_TRY(inside);
        return {};
    }

    util::Result<void> read_doctype()
    {
        at_ += 9;
        skip_space();
        auto name = read_name();
        ORLITH_TRY(name);
        while (true) {
            skip_space();
            if (at_ >= text_.size()) {
                return fail("ends inside the document type");
            }
            char const c = text_[at_];
            if (c == '>') {
                ++at_;
                return {};
            }
            // The "[" opens declarations inside the file, which could define entities. Without
            // them, read_reference() needs to know only the five predefined names.
            if (c == '[') {
                return fail("declares a document type of its own");
            }
            if (c == '"' || c == '\'') {
                ++at_;
                // The end mark is a one-byte view of the opening quote itself, so the other kind
                // of quote and a ">" inside the literal do not end it.
                auto literal = read_until(std::string_view(&text_[at_ - 1], 1), "the document type");
                ORLITH_TRY(literal);
                continue;
            }
            // Words such as PUBLIC and SYSTEM are taken as plain names; their order is not checked
            // and nothing they point to is loaded.
            auto word = read_name();
            ORLITH_TRY(word);
        }
    }

    // Comments, processing instructions and white space, before the root (where a document type
    // may stand too) or after it.
    util::Result<void> read_misc(bool before_root)
    {
        bool doctype_seen = false;
        while (true) {
            skip_space();
            if (looking_at("<!--")) {
                auto comment = read_comment();
                ORLITH_TRY(comment);
            } else if (looking_at("<?")) {
                auto instruction = read_processing_instruction();
                ORLITH_TRY(instruction);
            } else if (before_root && !doctype_seen && looking_at("<!DOCTYPE")) {
                auto doctype = read_doctype();
                ORLITH_TRY(doctype);
                // A second document type falls through to the return, and read() then fails
                // because "<!" starts no element.
                doctype_seen = true;
            } else {
                return {};
            }
        }
    }

    // A reference at `at_` ("&...;"), appended to `out` as the character it stands for.
    util::Result<void> read_reference(std::string& out)
    {
        auto const end = text_.find(';', at_);
        // Keeps a stray "&" from pairing with a ";" far away. The longest plain form,
        // "&#x10FFFF;", has its ";" 9 bytes on, so 12 leaves room for a few leading zeros.
        if (end == std::string_view::npos || end - at_ > 12) {
            return fail("has an \"&\" that starts no reference");
        }
        auto const name = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        static constexpr std::pair<std::string_view, char> predefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (auto const& [entity, c] : predefined) {
            if (name == entity) {
                out += c;
                return {};
            }
        }
        if (name.size() < 2 || name[0] != '#') {
            return fail(fmt::format("refers to the entity {:?}, which is not declared", name));
        }
        // Only a small "x" marks hexadecimal, as XML has it. "&#x41;" leaves the digits "41" and
        // gives 4 * 16 + 1 = 65, the same "A" as "&#65;".
        bool const hex = name[1] == 'x';
        auto digits = name.substr(hex ? 2 : 1);
        char32_t c = 0;
        for (char d : digits) {
            int value = d >= '0' && d <= '9' ? d - '0'
                        : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
            if (value < 0) {
                return fail("has a character reference that is not a number");
            }
            c = c * (hex ? 16 : 10) + char32_t(value);
            // Tested after each digit so that `c` cannot overflow: the largest value before the
            // test is 0x10FFFF * 16 + 15, well within 32 bits.
            if (c > 0x10FFFF) {
                return fail("has a character reference past U+10FFFF");
            }
        }
        // "&#x;" gets here with no digits, and "&#0;" with a character outside the allowed ranges.
        if (digits.empty() || !is_xml_char(c)) {
            return fail("has a character reference to a character XML does not allow");
        }
        util::utf8::append(out, c);
        return {};
    }

    util::Result<void> read_attributes(Element& element)
    {
        while (true) {
            // Noted before the space is skipped, because space is needed only if an attribute
            // follows: `<a x="1">` is fine, `<a x="1"y="2">` is not.
            bool const spaced = at_ < text_.size() && is_space(text_[at_]);
            skip_space();
            if (looking_at(">") || looking_at("/>")) {
                return {};
            }
            if (!spaced) {
                return fail("has no space before an attribute");
            }
            Attribute attribute;
            auto name = read_name();
            ORLITH_TRY(name);
            attribute.name = *name;
            // The new attribute is not in the vector yet, so a hit means an earlier one has the
            // same written name.
            if (element.attribute(attribute.name)) {
                return fail(fmt::format("gives the attribute {} twice", attribute.name));
            }
            skip_space();
            if (!looking_at("=")) {
                return fail("has an attribute without a value");
            }
            ++at_;
            skip_space();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
                return fail("has an attribute value without quotes");
            }
            char const quote = text_[at_++];
            attribute.value_begin = at_;
            while (true) {
                if (at_ >= text_.size()) {
                    return fail("ends inside an attribute value");
                }
                char const c = text_[at_];
                if (c == quote) {
                    break;
                }
                if (c == '<') {
                    return fail("has \"<\" in an attribute value");
                }
                if (c == '&') {
                    // The referenced character goes straight into the value, past the white space
                    // step below: "&#10;" stays a line feed while a typed one becomes a space. It
                    // also lets "&lt;" through where a raw "<" is refused.
                    auto reference = read_reference(attribute.value);
                    ORLITH_TRY(reference);
                    continue;
                }
                attribute.value += is_space(c) ? ' ' : c;
                ++at_;
            }
            // value_end is the closing quote's position, and the cursor goes past it. The span
            // covers the written bytes, so it can be longer than the value: "x&amp;y" spans 7
            // bytes and gives the 3 of "x&y".
            attribute.value_end = at_++;
            element.attributes.push_back(std::move(attribute));
        }
    }

    util::Result<void> read_text()
    {
        // Text is not stored, since elements keep only its span. References are still decoded, to
        // refuse bad ones, and the result is thrown away.
        std::string ignored;
        while (at_ < text_.size() && text_[at_] != '<') {
            if (text_[at_] == '&') {
                auto reference = read_reference(ignored);
                ORLITH_TRY(reference);
                ignored.clear();
            } else if (looking_at("]]>")) {
                return fail("has \"]]>\" in text");
            } else {
                ++at_;
            }
        }
        return {};
    }

    // The root element and everything inside it, without recursion: the nesting depth is the
    // file's to choose.
    util::Result<void> read_elements()
    {
        // Indices of the elements whose end tag is still to come, innermost last. Indices are used
        // and not pointers because elements_ moves its contents as it grows.
        std::vector<std::size_t> open;
        do {
            if (at_ >= text_.size()) {
                // `open` cannot be empty here: read() made sure the first pass finds a start tag,
                // and the loop ends once the root is closed.
                return fail(fmt::format("ends inside <{}>", document_.elements_[open.back()].name));
            }
            if (text_[at_] != '<') {
                auto text = read_text();
                ORLITH_TRY(text);
            } else if (looking_at("<!--")) {
                auto comment = read_comment();
                ORLITH_TRY(comment);
            } else if (looking_at("<?")) {
                auto instruction = read_processing_instruction();
                ORLITH_TRY(instruction);
            } else if (looking_at("<![CDATA[")) {
                at_ += 9;
                auto data = read_until("]]>", "a CDATA section");
                ORLITH_TRY(data);
            } else if (looking_at("</")) {
                // This reference holds because the branch adds nothing to elements_.
                auto& element = document_.elements_[open.back()];
                element.content_end = at_;
                at_ += 2;
                auto name = read_name();
                ORLITH_TRY(name);
                if (*name != element.name) {
                    return fail(fmt::format("ends <{}> with </{}>", element.name, *name));
                }
                skip_space();
                if (!looking_at(">")) {
                    return fail("has an end tag without \">\"");
                }
                // For "<a>hi</a>" the spans come out as begin 0, start_tag_end 3, content_end 5
                // and end 9.
                element.end = ++at_;
                open.pop_back();
            } else {
                // The index the element will have once pushed. It is fixed now because the parent
                // records it first; nothing else may be added to elements_ in between. Adding at
                // the start tag is what gives document order.
                auto const index = document_.elements_.size();
                Element element;
                element.begin = at_++;
                auto name = read_name();
                ORLITH_TRY(name);
                element.name = *name;
                auto attributes = read_attributes(element);
                ORLITH_TRY(attributes);
                element.empty_tag = looking_at("/>");
                // read_attributes() succeeds only at ">" or "/>", so one of the two is certain to
                // be there.
                at_ += element.empty_tag ? 2 : 1;
                element.start_tag_end = at_;
                if (!open.empty()) {
                    element.parent = open.back();
                    document_.elements_[open.back()].children.push_back(index);
                }
                if (element.empty_tag) {
                    // An empty element has no content, so all three ends meet: "<a/>" gives 4 for
                    // each. It is never opened, so if it is the root the loop ends at once.
                    element.content_end = element.end = at_;
                    document_.elements_.push_back(std::move(element));
                } else {
                    document_.elements_.push_back(std::move(element));
                    open.push_back(index);
                }
            }
        } while (!open.empty());
        return {};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Document document_;
};

util::Result<Document> Document::read(std::string_view text) { return Reader(text).read(); }

}  // namespace vorn_linux::xml
