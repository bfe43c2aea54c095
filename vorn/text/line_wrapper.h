#pragma once

// Measuring text a character at a time with one font, without shaping it: where text may be cut,
// and truncation with a suffix to a width or to a number of wrapped lines.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "vorn/text/font.h"

namespace vorn {

class TextSystem;

enum class TruncationMode : std::uint8_t { Start = 0, End = 1, Middle = 2 };

// The runs of a truncated text: the caller's own, untouched, or a new list for the shorter text.
using TruncatedRuns = std::variant<std::span<TextRun const>, std::vector<TextRun>>;

struct Truncated {
    SharedString text;
    TruncatedRuns runs;

    std::span<TextRun const> run_span() const;
    bool runs_borrowed() const { return std::holds_alternative<std::span<TextRun const>>(runs); }
};

class LineWrapper {
public:
    LineWrapper(TextSystem& text_system, FontId font_id, Pixels font_size, float letter_spacing);

    // Whether `c` belongs to a word: a word starts a break opportunity only after a space, any
    // other character except the space is one by itself.
    static bool is_word_char(char32_t c);

    Pixels char_width(char32_t c);
    std::optional<std::size_t> should_truncate_line(std::string_view line, Pixels truncation_width,
                                                    std::string_view suffix, TruncationMode mode);
    Truncated truncate_line(SharedString const& line, Pixels truncation_width, std::string_view suffix,
                            std::span<TextRun const> runs, TruncationMode mode);
    Truncated truncate_wrapped_line(SharedString const& line, Pixels truncation_width, std::size_t max_lines,
                                    std::string_view suffix, std::span<TextRun const> runs, TruncationMode mode);

    FontIdWithSize key() const { return {font_id_, font_size_, letter_spacing_}; }

private:
    Pixels text_width(std::string_view text);
    Truncated cut_end(SharedString const& line, std::size_t cut, std::string_view suffix, std::span<TextRun const> runs);

    std::array<std::optional<Pixels>, 128> ascii_widths_{};
    TextSystem* text_system_;
    std::unordered_map<char32_t, Pixels> other_widths_;
    FontId font_id_;
    Pixels font_size_;
    float letter_spacing_;
};

// A wrapper lent from the text system's pool; it goes back to the pool when the handle drops.
class LineWrapperHandle {
public:
    LineWrapperHandle(LineWrapper wrapper, std::shared_ptr<TextSystem> text_system);
    LineWrapperHandle(LineWrapperHandle&& other) noexcept;
    LineWrapperHandle& operator=(LineWrapperHandle&&) = delete;
    ~LineWrapperHandle();

    LineWrapper* operator->() { return &*wrapper_; }
    LineWrapper& operator*() { return *wrapper_; }

private:
    std::optional<LineWrapper> wrapper_;
    std::shared_ptr<TextSystem> text_system_;
};

}  // namespace vorn
