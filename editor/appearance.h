#pragma once

// The look of every manuscript page: one application-wide value that six actions change, read by
// every editor and by the preferences pane.

#include <array>
#include <cstdint>
#include <string_view>

#include "vorn/input/action.h"

namespace vorn {
class App;
}

namespace editor::appearance {

// Each choice field holds an index into the choice lists below.
struct Appearance {
    // The `EditorFonts` entry: system, Helvetica, Inter, Libre Baskerville, Courier New.
    std::uint8_t font = 0;
    std::uint8_t text_size = 4;
    // Only the preferences' preview shows it: pages keep the manuscript's own line heights.
    std::uint8_t line_height = 1;
    // Left, center, right, justified; every editor writes it into its page's textblocks.
    std::uint8_t text_align = 0;
    // Narrow, comfort, wide, expanded.
    std::uint8_t text_width = 1;
    bool show_word_count = true;

    friend bool operator==(Appearance const&, Appearance const&) = default;
};

// Text sizes in logical pixels at a rem of 16.
inline constexpr std::array<float, 7> text_sizes{12, 14, 16, 18, 20, 24, 28};
// Line heights as multiples of the text size.
inline constexpr std::array<float, 4> line_heights{1.2f, 1.4f, 1.6f, 1.8f};

// What the preferences pane calls each choice.
inline constexpr std::array<std::string_view, 5> font_labels{"System", "Helvetica", "Inter", "Libre Baskerville",
                                                             "Courier New"};
inline constexpr std::array<std::string_view, 7> text_size_labels{"12", "14", "16", "18", "20", "24", "28"};
inline constexpr std::array<std::string_view, 4> line_height_labels{"1.2×", "1.4×", "1.6×", "1.8×"};
inline constexpr std::array<std::string_view, 4> text_align_labels{"Left", "Center", "Right", "Justified"};
inline constexpr std::array<std::string_view, 4> text_width_labels{"Narrow", "Comfort", "Wide", "Expanded"};

// The pixel size of a text-size choice at a rem size; a choice past the list takes the largest.
float text_size_px(std::uint8_t choice, float rem);

// The actions that carry the writer's choices. The five with a choice are made only in code (the
// settings dispatch them), so no key binding file can name them.
template <typename A>
struct ChoiceAction : vorn::TypedAction<A> {
    static constexpr bool json_buildable = false;

    explicit ChoiceAction(std::uint8_t choice) : choice(choice) {}
    std::uint8_t choice;
    friend bool operator==(ChoiceAction const& a, ChoiceAction const& b) { return a.choice == b.choice; }
};

struct SetFont : ChoiceAction<SetFont> {
    using ChoiceAction::ChoiceAction;
    static constexpr std::string_view action_name = "appearance::SetFont";
    static constexpr std::string_view documentation = "Sets the body font.";
};

struct SetTextSize : ChoiceAction<SetTextSize> {
    using ChoiceAction::ChoiceAction;
    static constexpr std::string_view action_name = "appearance::SetTextSize";
    static constexpr std::string_view documentation = "Sets the body text size.";
};

struct SetLineHeight : ChoiceAction<SetLineHeight> {
    using ChoiceAction::ChoiceAction;
    static constexpr std::string_view action_name = "appearance::SetLineHeight";
    static constexpr std::string_view documentation =
        "Sets the line height, which, as on the web, only the settings' preview\n"
        "shows: pages keep the manuscript's.";
};

struct SetTextAlign : ChoiceAction<SetTextAlign> {
    using ChoiceAction::ChoiceAction;
    static constexpr std::string_view action_name = "appearance::SetTextAlign";
    static constexpr std::string_view documentation = "Aligns every page's paragraphs and headings.";
};

struct SetTextWidth : ChoiceAction<SetTextWidth> {
    using ChoiceAction::ChoiceAction;
    static constexpr std::string_view action_name = "appearance::SetTextWidth";
    static constexpr std::string_view documentation = "Sets the width of the writing column.";
};

struct ToggleWordCount : vorn::TypedAction<ToggleWordCount> {
    static constexpr std::string_view action_name = "appearance::ToggleWordCount";
    static constexpr std::string_view documentation = "Shows the page's word count in the header, or hides it.";
};

// Adds the six action types to the program's registrations; start-up runs it before the
// application is made.
void register_actions();

// Sets the default appearance and registers the six handlers, application-wide, so that they work
// whether or not an editor has focus.
void install(vorn::App& app);

}  // namespace editor::appearance
