// Measuring text a character at a time to find where it wraps and how it truncates.

#include "vorn/text/line_wrapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/utf8.h"
#include "vorn/text/text_system.h"

namespace vorn {

namespace {

// The four ranges are the printable ASCII characters left after taking out the space, the digits
// and the letters.
bool is_ascii_punctuation(char32_t c)
{
    return (c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') || (c >= U'[' && c <= U'`') || (c >= U'{' && c <= U'~');
}

// The head of a cut text without the spaces and punctuation that would stand before the suffix.
std::string_view trim_head(std::string_view head)
{
    // Characters are taken off the end one at a time until one is neither white space nor ASCII
    // punctuation, so "Hello, " becomes "Hello". A head made up of nothing else ends up empty, and
    // the suffix then stands alone.
    while (!head.empty()) {
        std::size_t start = util::utf8::previous_char_start(head, head.size());
        char32_t c = util::utf8::decode_lossy(head, start).c;
        if (!util::utf8::is_white_space(c) && !is_ascii_punctuation(c)) {
            break;
        }
        head = head.substr(0, start);
    }
    return head;
}

// Decoding character by character lets white space outside ASCII count as blank too. Empty text is
// blank, so a newline at the very end of a text has nothing but blank after it.
bool is_blank(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto d = util::utf8::decode_lossy(text, i);
        if (!util::utf8::is_white_space(d.c)) {
            return false;
        }
        i += d.len;
    }
    return true;
}

// Shortens the runs to the first `kept` bytes plus a suffix. With runs of 4 and 6 bytes, 7 kept
// and a suffix of 3, the first run passes whole, 3 bytes remain, and the second becomes 3 + 3,
// making 10 in total. The comparison is strict, so a cut exactly between two runs gives the suffix
// the style of the run after the cut.
std::vector<TextRun> rewrite_runs_end(std::span<TextRun const> runs, std::size_t kept, std::size_t suffix_len)
{
    std::vector<TextRun> out;
    for (auto const& run : runs) {
        if (run.len > kept) {
            out.push_back(run);
            out.back().len = kept + suffix_len;
            break;
        }
        out.push_back(run);
        kept -= run.len;
    }
    return out;
}

// The mirror of rewrite_runs_end: it walks from the last run, because the tail is what stays and
// the suffix goes before it. With runs of 5 and 5 bytes, 7 kept and a suffix of 3, the last run
// stays 5 and the first becomes 2 + 3. The list is built backwards and must be reversed at the
// end.
std::vector<TextRun> rewrite_runs_start(std::span<TextRun const> runs, std::size_t kept, std::size_t suffix_len)
{
    std::vector<TextRun> out;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->len > kept) {
            out.push_back(*run);
            out.back().len = kept + suffix_len;
            break;
        }
        out.push_back(*run);
        kept -= run->len;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Builds the runs for head, suffix and tail in two passes over the same list. A run that reaches
// across the removed middle appears twice: one run of 10 bytes with head_len 4, tail_start 8 and a
// suffix of 3 gives runs of 7 and 2, matching the 9 bytes of the new text.
std::vector<TextRun> rewrite_runs_middle(std::span<TextRun const> runs, std::size_t head_len, std::size_t tail_start,
                                         std::size_t suffix_len)
{
    std::vector<TextRun> out;
    std::size_t remainder = head_len;
    bool stopped = false;
    for (auto const& run : runs) {
        if (run.len > remainder) {
            out.push_back(run);
            out.back().len = remainder + suffix_len;
            stopped = true;
            break;
        }
        out.push_back(run);
        remainder -= run.len;
    }
    // When the runs end within the head, no run was split to take the suffix, so its bytes go to
    // the last one. With no runs at all the list stays empty.
    if (!stopped && !out.empty()) {
        out.back().len += suffix_len;
    }
    std::size_t offset = 0;
    for (auto const& run : runs) {
        std::size_t start = offset;
        std::size_t end = offset + run.len;
        offset = end;
        // Runs ending at or before the tail are dropped. The one that straddles its start keeps
        // only the bytes from there on, and later ones pass whole.
        if (end > tail_start) {
            out.push_back(run);
            if (start < tail_start) {
                out.back().len = end - tail_start;
            }
        }
    }
    return out;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

}  // namespace

// For rewritten runs the span points into this object's own vector, so it must not outlive the
// object. For borrowed runs it lives as long as the caller's list.
std::span<TextRun const> Truncated::run_span() const
{
    if (auto const* borrowed = std::get_if<std::span<TextRun const>>(&runs)) {
        return *borrowed;
    }
    return std::get<std::vector<TextRun>>(runs);
}

LineWrapper::LineWrapper(TextSystem& text_system, FontId font_id, Pixels font_size, float letter_spacing)
    : text_system_(&text_system), font_id_(font_id), font_size_(font_size), letter_spacing_(letter_spacing)
{
}

bool LineWrapper::is_word_char(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
        return true;
    }
    // Characters listed here stay attached to the text before them, so no line starts with a
    // closing bracket, a comma or a quote mark from this list. Opening brackets and the slash are
    // absent, which allows a break before them.
    switch (c) {
    case U'!': case U'"': case U'#': case U'$': case U'%': case U'\'': case U')': case U',': case U'-': case U'.':
    case U':': case U';': case U'=': case U'@': case U']': case U'^': case U'_': case U'}': case U'~':
    case 0x00A0: case 0x00BB: case 0x2011: case 0x2018: case 0x2019: case 0x201D: case 0x2026: case 0x202F: case 0x22EF:
        return true;
    default: break;
    }
    // These are Unicode blocks of Latin letters with accents, combining marks, Cyrillic and
    // Bengali. A character outside them, such as a Chinese ideograph, is no word character and may
    // be broken before without any space.
    return (c >= 0x00C0 && c <= 0x024F) || (c >= 0x0300 && c <= 0x036F) || (c >= 0x0400 && c <= 0x04FF) ||
           (c >= 0x0980 && c <= 0x09FF) || (c >= 0x1E00 && c <= 0x1EFF);
}

// Each character is measured alone, so sums of these widths leave out kerning and ligatures. The
// letter spacing is a fraction of the font size and is part of the stored width. A width is
// measured once and then kept as long as the wrapper: ASCII in a flat array indexed by code, the
// rest in a map.
Pixels LineWrapper::char_width(char32_t c)
{
    auto measure = [&] {
        return text_system_->layout_width(font_id_, font_size_, c) + font_size_ * letter_spacing_;
    };
    if (c < 128) {
        auto& slot = ascii_widths_[c];
        if (!slot) {
            slot = measure();
        }
        return *slot;
    }
    auto found = other_widths_.find(c);
    if (found != other_widths_.end()) {
        return found->second;
    }
    Pixels width = measure();
    other_widths_.emplace(c, width);
    return width;
}

Pixels LineWrapper::text_width(std::string_view text)
{
    Pixels width{};
    for (std::size_t i = 0; i < text.size();) {
        auto d = util::utf8::decode_lossy(text, i);
        width += char_width(d.c);
        i += d.len;
    }
    return width;
}

// Returns a byte offset only if the line is too wide by itself; a line that fits without the
// suffix gives nullopt. For End the offset is where the kept head stops. For Start it is the first
// byte of the character just before the kept tail. Middle runs neither loop and gives nullopt.
std::optional<std::size_t> LineWrapper::should_truncate_line(std::string_view line, Pixels truncation_width,
                                                             std::string_view suffix, TruncationMode mode)
{
    Pixels suffix_width = text_width(suffix);
    Pixels running{};
    std::size_t cut = 0;
    auto step = [&](std::size_t ix, char32_t c) {
        // `running` does not yet include `c`, so it is the width of what would be kept if the cut
        // fell here. With a width of 50, a suffix of 10 and characters of 10, the cut moves up to
        // offset 3, where 10 + 30 is below 50, and stays there because 10 + 40 is not.
        if (suffix_width + running < truncation_width) {
            cut = ix;
        }
        running += char_width(c);
        // Rounding down forgives an overflow of less than a pixel: 100.6 still fits in 100, while
        // 101 does not.
        return running.floor() > truncation_width;
    };
    if (mode == TruncationMode::End) {
        for (std::size_t i = 0; i < line.size();) {
            auto d = util::utf8::decode_lossy(line, i);
            if (step(i, d.c)) {
                return cut;
            }
            i += d.len;
        }
    } else if (mode == TruncationMode::Start) {
        for (std::size_t end = line.size(); end > 0;) {
            std::size_t start = util::utf8::previous_char_start(line, end);
            if (step(start, util::utf8::decode_lossy(line, start).c)) {
                return cut;
            }
            end = start;
        }
    }
    return std::nullopt;
}

// The runs are rewritten for the length of the trimmed head, not for `cut`; otherwise they would
// cover more bytes than the new text has.
Truncated LineWrapper::cut_end(SharedString const& line, std::size_t cut, std::string_view suffix,
                               std::span<TextRun const> runs)
{
    std::string_view head = trim_head(line.view().substr(0, cut));
    return {SharedString(joined(head, suffix)), rewrite_runs_end(runs, head.size(), suffix.size())};
}

// A text that fits comes back with the caller's runs borrowed, so those must outlive the result. A
// cut text carries a run list of its own.
Truncated LineWrapper::truncate_line(SharedString const& line, Pixels truncation_width, std::string_view suffix,
                                     std::span<TextRun const> runs, TruncationMode mode)
{
    std::string_view text = line.view();
    if (mode == TruncationMode::End) {
        auto cut = should_truncate_line(text, truncation_width, suffix, mode);
        if (!cut) {
            return {line, runs};
        }
        return cut_end(line, *cut, suffix, runs);
    }
    if (mode == TruncationMode::Start) {
        auto cut = should_truncate_line(text, truncation_width, suffix, mode);
        if (!cut) {
            return {line, runs};
        }
        // The character at the cut is the one that did not fit.
        std::size_t tail_start = std::min(*cut + 1, text.size());
        // One byte past the cut may lie inside a multi-byte character. For a three-byte character
        // at 5, tail_start moves from 6 to 8, so the tail begins on a whole character.
        while (!util::utf8::is_char_boundary(text, tail_start)) {
            ++tail_start;
        }
        std::string_view tail = text.substr(tail_start);
        return {SharedString(joined(suffix, tail)), rewrite_runs_start(runs, tail.size(), suffix.size())};
    }

    Pixels suffix_width = text_width(suffix);
    Pixels line_width = text_width(text);
    if (!(truncation_width < line_width)) {
        return {line, runs};
    }
    Pixels available = truncation_width - suffix_width;
    auto suffix_alone = [&]() -> Truncated {
        return {SharedString(suffix), rewrite_runs_middle(runs, 0, text.size(), suffix.size())};
    };
    if (!(available > Pixels::zero) || text.empty()) {
        return suffix_alone();
    }
    // The head gets two thirds of the room left beside the suffix and the tail the rest. Each side
    // takes whole characters only, so the result can be somewhat narrower than the width.
    Pixels head_budget = available * 0.6666667f;
    Pixels tail_budget = available - head_budget;

    std::size_t head_end = 0;
    Pixels sum{};
    for (std::size_t i = 0; i < text.size();) {
        auto d = util::utf8::decode_lossy(text, i);
        Pixels w = char_width(d.c);
        if (sum + w > head_budget) {
            break;
        }
        sum += w;
        i += d.len;
        head_end = i;
    }
    std::size_t tail_start = text.size();
    sum = Pixels::zero;
    for (std::size_t end = text.size(); end > 0;) {
        std::size_t start = util::utf8::previous_char_start(text, end);
        Pixels w = char_width(util::utf8::decode_lossy(text, start).c);
        if (sum + w > tail_budget) {
            break;
        }
        sum += w;
        tail_start = start;
        end = start;
    }
    // Head and tail must leave a gap between them, or bytes would be repeated around the suffix or
    // nothing would have been removed.
    if (head_end >= tail_start) {
        return suffix_alone();
    }
    return {SharedString(joined(text.substr(0, head_end), suffix, text.substr(tail_start))),
            rewrite_runs_middle(runs, head_end, tail_start, suffix.size())};
}

// Walks the text once, simulating the wrapping until the last allowed line, and on that line
// tracks the furthest cut that leaves room for the suffix. The cut is made only when something
// really overflows; otherwise the line and its runs come back untouched.
Truncated LineWrapper::truncate_wrapped_line(SharedString const& line, Pixels truncation_width, std::size_t max_lines,
                                             std::string_view suffix, std::span<TextRun const> runs,
                                             TruncationMode mode)
{
    if (max_lines < 2) {
        return truncate_line(line, truncation_width * static_cast<float>(max_lines), suffix, runs, mode);
    }
    if (mode == TruncationMode::Middle) {
        // The middle cut always fits on one line.
        return truncate_line(line, truncation_width, suffix, runs, mode);
    }
    // The lines are treated as one long line of their total width, so the space lost at the wrap
    // points is not counted.
    if (mode == TruncationMode::Start) {
        return truncate_line(line, truncation_width * static_cast<float>(max_lines), suffix, runs, mode);
    }

    std::string_view text = line.view();
    Pixels suffix_width = text_width(suffix);
    std::size_t line_ix = 0;
    std::size_t line_start = 0;
    Pixels running{};
    char32_t previous = 0;
    std::optional<std::size_t> first_non_space;
    std::optional<std::pair<std::size_t, Pixels>> candidate;
    std::optional<std::size_t> indent;
    std::size_t cut = 0;

    // Begins a new paragraph after the newline at `ix`, which is one byte long. The break
    // candidate and the indent belong to the old paragraph and must go with it.
    auto start_line_after = [&](std::size_t ix) {
        line_start = ix + 1;
        cut = ix + 1;
        ++line_ix;
        running = Pixels::zero;
        previous = 0;
        first_non_space.reset();
        candidate.reset();
        indent.reset();
    };

    for (std::size_t ix = 0; ix < text.size();) {
        auto [c, len] = util::utf8::decode_lossy(text, ix);
        bool last_line = line_ix + 1 >= max_lines;
        if (c == U'\n') {
            // Visible text after the last line's newline has to be cut away even if this line has
            // room to spare. Trailing blank lines do not count as overflow; line_ix then runs past
            // max_lines and last_line simply stays true.
            if (last_line && !is_blank(text.substr(ix + 1))) {
                return cut_end(line, cut, suffix, runs);
            }
            start_line_after(ix);
            ix += len;
            continue;
        }
        Pixels w = char_width(c);
        bool word = is_word_char(c);
        // Remembers the latest place to break and the width before it. Requiring an earlier
        // non-space character keeps the end of the leading spaces from becoming a break, which
        // would leave a line of indentation alone.
        if (((word && previous == U' ') || (!word && c != U' ')) && first_non_space) {
            candidate = {ix, running};
        }
        if (c != U' ' && !first_non_space) {
            first_non_space = ix;
        }
        running += w;
        if (!last_line) {
            // A character wider than the whole line is still placed when it is the first one, so
            // every wrap moves forward.
            if (running > truncation_width && ix > line_start) {
                // The indent is fixed at the first wrap, while line_start still marks the
                // paragraph's start, and reused for its later lines. It is capped at 256 spaces.
                if (!indent && first_non_space) {
                    indent = std::min<std::size_t>(*first_non_space - line_start, 256);
                }
                // The width before the break is taken off, leaving what already stands on the new
                // line. For "ab cdef" with characters of 10 and a width of 50, the "e" makes 60;
                // the break before "c" was stored with 30, so "cde" carries 30 over.
                if (candidate && candidate->first > line_start) {
                    line_start = candidate->first;
                    running -= candidate->second;
                    candidate.reset();
                } else {
                    line_start = ix;
                    running = w;
                }
                if (indent) {
                    // Continuation lines are measured indented like the paragraph's first line.
                    running += char_width(U' ') * static_cast<float>(*indent);
                }
                ++line_ix;
                cut = line_start;
            }
        } else {
            // The cut advances only while the suffix still fits after this character, but cutting
            // waits until the text itself overflows. With a width of 50, a suffix of 10 and
            // characters of 10, five characters stay whole, and a sixth cuts back to four.
            if (suffix_width + running <= truncation_width) {
                cut = ix + len;
            }
            if (running > truncation_width) {
                return cut_end(line, cut, suffix, runs);
            }
        }
        previous = c;
        ix += len;
    }
    return {line, runs};
}

LineWrapperHandle::LineWrapperHandle(LineWrapper wrapper, std::shared_ptr<TextSystem> text_system)
    : wrapper_(std::move(wrapper)), text_system_(std::move(text_system))
{
}

LineWrapperHandle::LineWrapperHandle(LineWrapperHandle&& other) noexcept
    : wrapper_(std::move(other.wrapper_)), text_system_(std::move(other.text_system_))
{
    // A moved-from optional still holds a value, so it is emptied here to keep the old handle's
    // destructor from returning a wrapper as well.
    other.wrapper_.reset();
}

LineWrapperHandle::~LineWrapperHandle()
{
    // The handle's shared pointer is released only after this body, so the text system is still
    // alive while it takes the wrapper back.
    if (wrapper_ && text_system_) {
        text_system_->return_wrapper(std::move(*wrapper_));
    }
}

}  // namespace vorn
