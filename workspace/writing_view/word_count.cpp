// The header's word count, drawn as a view of its own.

#include "workspace/writing_view/word_count.h"

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/type_styled.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/elements/text_layout.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/header.h"

namespace workspace::writing_view::word_count {

void WordCount::set_words(std::size_t words, bool shown, vorn::Context<WordCount>& cx)
{
    words_ = words;
    if (shown) {
        cx.notify();
    }
}

vorn::AnyElement WordCount::render(vorn::Window&, vorn::Context<WordCount>& cx)
{
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    util::SharedString const label = header::word_count(words_);
    return vorn::into_any_element(
        vorn::div().id("word-count").role(vorn::A11yRole::Label).aria_label(label).text_color(palette.text_secondary).child(label));
}

vorn::Size<vorn::Pixels> label_size(std::size_t words, vorn::Window& window, vorn::App& app)
{
    // As the label's text lays itself out in the band's type: one line, its width up to the
    // next whole pixel, its height the line's, snapped.
    auto const& style = theme::type_scale::body;
    float const rem = window.rem_size().value;
    float const width = std::ceil(ui::type_width(header::word_count(words).view(), style, theme::ActiveTheme::theme(app), window));
    vorn::Pixels const height = vorn::snap_line_height(vorn::px(style.size * rem * style.line_height), window.scale_factor());
    return {vorn::px(width), height};
}

vorn::AnyElement placed(vorn::Entity<WordCount> const& count, vorn::Size<vorn::Pixels> size)
{
    return vorn::into_any_element(vorn::AnyView(count).cached(vorn::div().flex_none().w(size.width).h(size.height).style()));
}

}  // namespace workspace::writing_view::word_count
