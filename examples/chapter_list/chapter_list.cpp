// The chapter list example.

#include "examples/chapter_list/chapter_list.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace chapter_list {

using vorn::rems;

ChapterList::ChapterList(std::size_t chapters, vorn::Context<ChapterList>& cx) : drafted_(chapters, false)
{
    for (std::size_t i = 1; i <= chapters; ++i) {
        titles_.push_back(cx.new_entity<ui::text_field::TextField>([i](vorn::Context<ui::text_field::TextField>& c) {
            return ui::text_field::TextField(util::SharedString(fmt::format("Chapter {} title", i)), c).with_text(fmt::format("Chapter {}", i));
        }));
    }
}

vorn::Div ChapterList::render(vorn::Window& window, vorn::Context<ChapterList>& cx)
{
    vorn::App& app = cx.app();
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    vorn::WeakEntity<ChapterList> const self = cx.weak_entity();
    auto change = [self](auto f) {
        return [self, f](vorn::App& app) {
            if (auto list = self.upgrade()) {
                app.update_entity(*list, [&](ChapterList& l, vorn::Context<ChapterList>& cx) {
                    f(l);
                    cx.notify();
                });
            }
        };
    };
    vorn::Div rows = vorn::div().id("chapters").flex_1().overflow_y_scroll().track_scroll(scroll_).flex().flex_col().gap(rems(0.5f)).p(rems(1.5f));
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        std::size_t const number = i + 1;
        ui::switch_::Switch drafted(util::SharedString(fmt::format("drafted-{}", number)), util::SharedString(fmt::format("Chapter {} drafted", number)),
                                    drafted_[i]);
        auto flip = change([i](ChapterList& l) { l.drafted_[i] = !l.drafted_[i]; });
        drafted.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
            [flip](bool const&, vorn::Window&, vorn::App& app) { flip(app); });
        ui::button::Button open(util::SharedString(fmt::format("open-{}", number)), util::SharedString(fmt::format("Open chapter {}", number)));
        auto opened = change([number](ChapterList& l) { l.opened_ = fmt::format("Opened chapter {}", number); });
        open.on_click = [opened](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { opened(app); };
        rows = std::move(rows).child(vorn::div()
                                         .flex()
                                         .items_center()
                                         .gap(rems(1.0f))
                                         .child(vorn::div().w(rems(20.0f)).child(ui::input::Input(titles_[i])))
                                         .child(std::move(drafted).render(window, app))
                                         .child(std::move(open)));
    }
    return ui::type_style(vorn::div(), theme::type_scale::body, theme)
        .size_full()
        .flex()
        .flex_col()
        .bg(palette.app_background)
        .text_color(palette.text)
        .child(vorn::div().flex_none().p_x(rems(1.5f)).p_y(rems(0.75f)).border_b(vorn::px(1)).border_color(palette.border).child(util::SharedString(opened_)))
        .child(std::move(rows));
}

}  // namespace chapter_list
