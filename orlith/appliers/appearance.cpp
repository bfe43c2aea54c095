// Applying a kept page appearance and keeping the writer's changes to it.

#include <array>
#include <string_view>

#include "editor/appearance.h"
#include "orlith/appliers/appliers.h"
#include "orlith/appliers/keep_settings.h"
#include "orlith/kept.h"
#include "vorn/app/app.h"

namespace orlith::appearance {

namespace {

// Translates a page appearance between the words kept in the store and the small numbers the
// editor holds, and writes it back whenever the editor's global changes. A number is a position in
// one of these lists, so reordering a list or inserting into it changes what existing numbers
// mean. The same lists serve both directions for every choice except the font.
constexpr std::array<std::string_view, 5> fonts{"system", "helvetica", "inter", "serif", "mono"};
constexpr std::array<std::string_view, 7> sizes{"12", "14", "16", "18", "20", "24", "28"};
constexpr std::array<std::string_view, 4> line_heights{"1.2", "1.4", "1.6", "1.8"};
constexpr std::array<std::string_view, 4> alignments{"left", "center", "right", "justify"};
constexpr std::array<std::string_view, 4> widths{"narrow", "comfort", "wide", "expanded"};

// A choice past its list takes the first word rather than reading past the end.
template <std::size_t N>
std::string word(std::array<std::string_view, N> const& words, std::uint8_t choice)
{
    // For sizes, choice 3 gives "18", while 7 is past the end and gives "12".
    return std::string(words[choice < N ? choice : 0]);
}

// The reverse of word: "18" in sizes gives 3, and a word not in the list, such as "15", gives the
// fallback.
template <std::size_t N>
std::uint8_t choice(std::array<std::string_view, N> const& words, std::string_view word, std::uint8_t fallback)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == word) {
            return std::uint8_t(i);
        }
    }
    return fallback;
}

}  // namespace

editor::appearance::Appearance of_kept(PageAppearance const& kept)
{
    editor::appearance::Appearance appearance;
    // The font is converted directly and not looked up, so the kept values have to agree with the
    // positions in fonts.
    appearance.font = std::uint8_t(kept.font);
    // The fallback is the field's own default, so an unknown word leaves that field as the editor
    // starts it.
    appearance.text_size = choice(sizes, kept.text_size, appearance.text_size);
    appearance.line_height = choice(line_heights, kept.line_height, appearance.line_height);
    appearance.text_align = choice(alignments, kept.text_align, appearance.text_align);
    appearance.text_width = choice(widths, kept.text_width, appearance.text_width);
    appearance.show_word_count = kept.show_word_count;
    return appearance;
}

storage::SettingPairs settings_of(editor::appearance::Appearance const& appearance)
{
    return {
        {"settings:font", word(fonts, appearance.font)},
        {"settings:fontSize", word(sizes, appearance.text_size)},
        {"settings:lineHeight", word(line_heights, appearance.line_height)},
        {"settings:textAlign", word(alignments, appearance.text_align)},
        {"settings:textWidth", word(widths, appearance.text_width)},
        {"settings:showWordCount", appearance.show_word_count ? "true" : "false"},
    };
}

void follow(vorn::App& app, workspace::local::LocalStore store)
{
    app.observe_global<editor::appearance::Appearance>([store = std::move(store)](vorn::App& app) {
           // Reads the global when the change arrives, so the pairs hold the new values.
           appliers::keep_settings(app, store, settings_of(app.global<editor::appearance::Appearance>()), "orlith::appearance",
                                   "the appearance could not be kept: {}");
       })
        .detach();
}

}  // namespace orlith::appearance
