#include "vorn/a11y/a11y_text.h"

#include <algorithm>

#include "util/utf8.h"

namespace vorn {

namespace {

bool same(util::SharedString const& a, util::SharedString const& b)
{
    return (a.data() == b.data() && a.size() == b.size()) || a.view() == b.view();
}

std::size_t chars_in(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text) {
        count += util::utf8::is_boundary(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    return count;
}

// The byte where character `offset` of a valid text starts, the end past its last.
std::size_t byte_of(std::string_view text, std::size_t offset)
{
    std::size_t byte = 0;
    for (std::size_t i = 0; i < offset && byte < text.size(); ++i) {
        byte += util::utf8::char_bytes(static_cast<unsigned char>(text[byte]));
    }
    return std::min(byte, text.size());
}

// Assistive technology is given valid text only: a paragraph with malformed bytes is repaired once,
// when it first arrives.
util::SharedString repaired(util::SharedString text)
{
    return util::utf8::is_valid(text.view()) ? text : util::SharedString(util::utf8::lossy(text.view()));
}

}  // namespace

A11yText A11yText::of(std::string_view text)
{
    std::vector<util::SharedString> paragraphs;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        paragraphs.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    paragraphs.emplace_back(text.substr(from));
    return of_paragraphs(std::move(paragraphs));
}

A11yText A11yText::of_paragraphs(std::vector<util::SharedString> paragraphs, A11yText const* previous)
{
    std::size_t const count = paragraphs.size();
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    if (previous) {
        std::size_t const shorter = std::min(count, previous->paragraph_count());
        while (prefix < shorter && same(paragraphs[prefix], previous->paragraphs_[prefix])) {
            ++prefix;
        }
        while (suffix < shorter - prefix &&
               same(paragraphs[count - 1 - suffix], previous->paragraphs_[previous->paragraph_count() - 1 - suffix])) {
            ++suffix;
        }
    }
    auto const kept_length = [&](std::size_t index) {
        // A paragraph shared with the previous text: its length and line feed as counted there.
        std::size_t const old = index < prefix ? index : previous->paragraph_count() - (count - index);
        return previous->starts_[old + 1] - previous->starts_[old];
    };
    A11yText text;
    text.starts_.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (i < prefix || i >= count - suffix) {
            length = kept_length(i);
        } else {
            paragraphs[i] = repaired(std::move(paragraphs[i]));
            length = chars_in(paragraphs[i].view()) + 1;
        }
        text.starts_.push_back(text.starts_.back() + length);
    }
    text.paragraphs_ = std::move(paragraphs);
    return text;
}

std::size_t A11yText::paragraph_start(std::size_t index) const
{
    return index >= paragraphs_.size() ? char_count() : starts_[index];
}

std::size_t A11yText::paragraph_at(std::size_t offset) const
{
    if (paragraphs_.empty()) {
        return 0;
    }
    auto const after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    std::size_t const index = static_cast<std::size_t>(after - starts_.begin()) - 1;
    return std::min(index, paragraphs_.size() - 1);
}

std::string A11yText::slice(std::size_t start, std::size_t end) const
{
    start = std::min(start, char_count());
    end = std::clamp(end, start, char_count());
    std::string out;
    for (std::size_t p = paragraph_at(start); p < paragraphs_.size() && starts_[p] < end; ++p) {
        std::string_view const text = paragraphs_[p].view();
        std::size_t const from = start > starts_[p] ? start - starts_[p] : 0;
        std::size_t const to = std::min(end - starts_[p], starts_[p + 1] - starts_[p]);
        std::size_t const length = starts_[p + 1] - starts_[p] - 1;
        std::size_t const first = byte_of(text, from);
        out.append(text.substr(first, byte_of(text, std::min(to, length)) - first));
        if (to > length) {
            out.push_back('\n');
        }
    }
    return out;
}

bool A11yText::same_as(std::vector<util::SharedString> const& paragraphs) const
{
    return std::equal(paragraphs_.begin(), paragraphs_.end(), paragraphs.begin(), paragraphs.end(), same);
}

std::optional<A11yTextChange> text_change(A11yText const& before, A11yText const& after)
{
    std::size_t const old_count = before.paragraph_count();
    std::size_t const new_count = after.paragraph_count();
    std::size_t const shorter = std::min(old_count, new_count);
    std::size_t prefix = 0;
    while (prefix < shorter && same(before.paragraph(prefix), after.paragraph(prefix))) {
        ++prefix;
    }
    if (prefix == old_count && old_count == new_count) {
        return std::nullopt;
    }
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           same(before.paragraph(old_count - 1 - suffix), after.paragraph(new_count - 1 - suffix))) {
        ++suffix;
    }
    // The stretch that differs, with the line feed before it (after a shared paragraph) and the one
    // after it (before a shared paragraph): what lies outside is the same text in both.
    std::size_t const start = prefix == 0 ? 0 : before.paragraph_end(prefix - 1);
    auto const stretch = [&](A11yText const& text, std::size_t count) {
        std::size_t const end = suffix == 0 ? text.char_count() : text.paragraph_start(count - suffix);
        return text.slice(start, end);
    };
    std::string const old_text = stretch(before, old_count);
    std::string const new_text = stretch(after, new_count);
    std::string_view const o = old_text;
    std::string_view const n = new_text;
    std::size_t const common = std::min(o.size(), n.size());
    std::size_t head = 0;
    while (head < common && o[head] == n[head]) {
        ++head;
    }
    while (head > 0 && !util::utf8::is_char_boundary(o, head)) {
        --head;
    }
    std::size_t tail = 0;
    while (tail < common - head && o[o.size() - 1 - tail] == n[n.size() - 1 - tail]) {
        ++tail;
    }
    while (tail > 0 && !util::utf8::is_char_boundary(o, o.size() - tail)) {
        --tail;
    }
    if (o.size() == n.size() && head == o.size()) {
        return std::nullopt;
    }
    return A11yTextChange{start + chars_in(o.substr(0, head)), std::string(o.substr(head, o.size() - tail - head)),
                          std::string(n.substr(head, n.size() - tail - head))};
}

}  // namespace vorn
