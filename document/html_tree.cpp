// The forgiving HTML tree builder.

#include "document/html_tree.h"

#include <algorithm>
#include <array>

#include "document/utf16.h"
#include "util/utf8.h"
#include "util/whole_number.h"

namespace document::html::tree {

std::string const* Element::attr(std::string_view key) const
{
    for (auto const& [name, value] : attrs) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace {

bool is_tag_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_tag_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_tag_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A numeric reference's digits with an optional "+" in front, as a scalar value.
std::optional<char32_t> numeric(std::string_view digits, int base)
{
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    auto const read = util::whole_number<std::uint32_t>(digits, base);
    if (!read) {
        return std::nullopt;
    }
    std::uint32_t const value = *read;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    // NUL never reaches a document: it reads as the replacement character, as in a browser.
    return value == 0 ? char32_t{0xFFFD} : static_cast<char32_t>(value);
}

std::optional<char32_t> reference(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, char32_t>, 12> named{{
        {"lt", '<'},
        {"gt", '>'},
        {"amp", '&'},
        {"quot", '"'},
        {"apos", '\''},
        {"nbsp", 0xA0},
        {"mdash", 0x2014},
        {"ndash", 0x2013},
        {"lsquo", 0x2018},
        {"rsquo", 0x2019},
        {"ldquo", 0x201C},
        {"rdquo", 0x201D},
    }};
    if (name == "hellip") {
        return 0x2026;
    }
    for (auto const& [key, c] : named) {
        if (key == name) {
            return c;
        }
    }
    if (name.starts_with("#x") || name.starts_with("#X")) {
        return numeric(name.substr(2), 16);
    }
    if (name.starts_with('#')) {
        return numeric(name.substr(1), 10);
    }
    return std::nullopt;
}

void append_text(Element& element, std::string text)
{
    if (text.empty()) {
        return;
    }
    if (!element.children.empty() && element.children.back().is_text()) {
        element.children.back().text += text;
        return;
    }
    element.children.push_back(Item{std::move(text), nullptr});
}

class Builder {
public:
    Builder() { stack_.push_back(std::make_unique<Element>()); }

    void push_text(std::string_view raw) { append_text(*stack_.back(), decode(raw)); }

    // Closes the nearest open element named `name`, and every element above it.
    void close(std::string_view name)
    {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i]->name == name) {
                while (stack_.size() > i) {
                    pop();
                }
                return;
            }
        }
    }

    // A new item ends the open item of the same list. An item of a list nested inside an open item
    // leaves that item open, so that well-formed nested lists keep their structure.
    void close_open_item()
    {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            std::string const& name = stack_[i]->name;
            if (name == "ul" || name == "ol") {
                return;
            }
            if (name == "li") {
                while (stack_.size() > i) {
                    pop();
                }
                return;
            }
        }
    }

    void open(std::string_view inner, std::string_view whole)
    {
        bool self_closing = false;
        while (inner.ends_with('/')) {
            inner.remove_suffix(1);
            self_closing = true;
        }
        std::size_t name_end = 0;
        while (name_end < inner.size() && !is_tag_space(inner[name_end])) {
            ++name_end;
        }
        std::string_view const raw_name = inner.substr(0, name_end);
        bool const plain = raw_name.empty() || !std::all_of(raw_name.begin(), raw_name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        if (plain) {
            push_text(whole);
            return;
        }
        std::string name = lower(raw_name);
        static constexpr std::array<std::string_view, 16> closes_paragraph{
            "p",  "h1",  "h2",  "h3",    "h4",      "h5",      "h6",        "ul",
            "ol", "hr", "pre", "div", "table", "section", "article", "blockquote"};
        if (std::find(closes_paragraph.begin(), closes_paragraph.end(), name) != closes_paragraph.end() &&
            stack_.size() > 1 && stack_.back()->name == "p") {
            pop();
        }
        if (name == "li") {
            close_open_item();
        }
        auto element = std::make_unique<Element>();
        element->name = std::move(name);
        read_attrs(inner.substr(name_end), *element);
        static constexpr std::array<std::string_view, 10> voids{"br",   "hr",   "img",  "wbr",   "col",
                                                                "meta", "link", "area", "input", "source"};
        bool const is_void = std::find(voids.begin(), voids.end(), element->name) != voids.end();
        if (self_closing || is_void) {
            stack_.back()->children.push_back(Item{{}, std::move(element)});
            return;
        }
        if (stack_.size() >= max_open_elements) {
            pop();
        }
        stack_.push_back(std::move(element));
    }

    Element finish()
    {
        while (stack_.size() > 1) {
            pop();
        }
        return std::move(*stack_.front());
    }

private:
    void pop()
    {
        std::unique_ptr<Element> top = std::move(stack_.back());
        stack_.pop_back();
        stack_.back()->children.push_back(Item{{}, std::move(top)});
    }

    static void read_attrs(std::string_view text, Element& element)
    {
        std::size_t i = 0;
        while (true) {
            while (i < text.size() && is_tag_space(text[i])) {
                ++i;
            }
            std::size_t const start = i;
            while (i < text.size() && !is_tag_space(text[i]) && text[i] != '=') {
                ++i;
            }
            if (i == start) {
                return;
            }
            std::string name = lower(text.substr(start, i - start));
            std::size_t k = i;
            while (k < text.size() && is_tag_space(text[k])) {
                ++k;
            }
            std::string value;
            if (k < text.size() && text[k] == '=') {
                ++k;
                while (k < text.size() && is_tag_space(text[k])) {
                    ++k;
                }
                if (k < text.size() && (text[k] == '"' || text[k] == '\'')) {
                    char const quote = text[k];
                    std::size_t const close = text.find(quote, k + 1);
                    std::size_t const end = close == std::string_view::npos ? text.size() : close;
                    value = decode(text.substr(k + 1, end - k - 1));
                    k = close == std::string_view::npos ? text.size() : close + 1;
                } else {
                    std::size_t const begin = k;
                    while (k < text.size() && !is_tag_space(text[k])) {
                        ++k;
                    }
                    value = decode(text.substr(begin, k - begin));
                }
                i = k;
            }
            element.attrs.emplace_back(std::move(name), std::move(value));
        }
    }

    std::vector<std::unique_ptr<Element>> stack_;
};

}  // namespace

std::string decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t const amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        std::size_t const semi = text.find(';', amp + 1);
        if (semi != std::string_view::npos) {
            std::string_view const name = text.substr(amp + 1, semi - amp - 1);
            if (!name.empty() && name.size() <= 9) {
                if (auto c = reference(name)) {
                    util::utf8::append(out, *c);
                    i = semi + 1;
                    continue;
                }
            }
        }
        out.push_back('&');
        i = amp + 1;
    }
    return out;
}

Element build(std::string_view html)
{
    std::string const checked = util::utf8::lossy(html);
    std::string_view text = checked;
    Builder builder;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t const lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            builder.push_text(text.substr(i));
            break;
        }
        builder.push_text(text.substr(i, lt - i));
        if (text.substr(lt, 4) == "<!--") {
            std::size_t const end = text.find("-->", lt + 4);
            if (end == std::string_view::npos) {
                break;
            }
            i = end + 3;
            continue;
        }
        std::size_t const gt = text.find('>', lt + 1);
        if (gt == std::string_view::npos) {
            builder.push_text(text.substr(lt));
            break;
        }
        std::string_view const inner = text.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (inner.starts_with('!') || inner.starts_with('?')) {
            continue;
        }
        if (inner.starts_with('/')) {
            builder.close(lower(trim(inner.substr(1))));
            continue;
        }
        builder.open(inner, text.substr(lt, gt - lt + 1));
    }
    return builder.finish();
}

void collect_text(std::vector<Item> const& items, std::string& out)
{
    for (Item const& item : items) {
        if (item.is_text()) {
            out += item.text;
        } else if (item.element->name == "br") {
            out.push_back('\n');
        } else {
            collect_text(item.element->children, out);
        }
    }
}

}  // namespace document::html::tree
