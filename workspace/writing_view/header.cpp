#include "workspace/writing_view/header.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/shimmer.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"

namespace workspace::writing_view::header {

std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing)
{
    std::vector<Status> shown;
    if (checks_running) {
        shown.push_back({Status::Kind::InProgress, "Running checks"});
    }
    if (std::holds_alternative<autosave::Failed>(save) || std::holds_alternative<autosave::Stopped>(save)) {
        shown.push_back({Status::Kind::Failed, "Save failed"});
    } else if (std::holds_alternative<autosave::Saving>(save)) {
        shown.push_back({Status::Kind::InProgress, "Saving"});
    } else if (std::holds_alternative<autosave::Saved>(save) && flashing && !checks_running) {
        shown.push_back({Status::Kind::Done, "Saved"});
    }
    return shown;
}

std::vector<vorn::AnyElement> save_status(std::vector<Status> const& statuses, vorn::App& app)
{
    auto const& palette = theme::ActiveTheme::theme(app).palette();
    std::vector<vorn::AnyElement> drawn;
    drawn.reserve(statuses.size());
    for (auto const& status : statuses) {
        vorn::ElementId const id(status.text);
        switch (status.kind) {
        case Status::Kind::InProgress:
            drawn.push_back(vorn::into_any_element(
                ui::shimmer::Shimmer(id, status.text, palette.text_secondary, theme::type_scale::body)));
            break;
        case Status::Kind::Done:
            drawn.push_back(vorn::into_any_element(vorn::div().id(id).text_color(palette.text_secondary).child(util::SharedString(status.text))));
            break;
        case Status::Kind::Failed:
            drawn.push_back(vorn::into_any_element(vorn::div().id(id).text_color(palette.danger_text).child(util::SharedString(status.text))));
            break;
        }
    }
    return drawn;
}

util::SharedString word_count(std::size_t words)
{
    if (words == 1) {
        return "1 word";
    }
    return util::SharedString(fmt::format("{} words", words));
}

vorn::Div band(Shown shown, vorn::App& app)
{
    auto const& theme = theme::ActiveTheme::theme(app);
    auto const& palette = theme.palette();
    auto breadcrumb = vorn::div()
                          .id("breadcrumb")
                          .aria_label("Breadcrumb")
                          .flex()
                          .flex_row()
                          .flex_1()
                          .min_w(vorn::px(0))
                          .items_center()
                          .gap(vorn::rems(0.5f))
                          .child(vorn::div()
                                     .flex_none()
                                     .max_w(vorn::relative(0.5f))
                                     .overflow_hidden()
                                     .whitespace_nowrap()
                                     .text_ellipsis()
                                     .text_color(palette.text_secondary)
                                     .child(std::move(shown.project_title)))
                          .child(vorn::div().flex_none().text_color(palette.text_secondary).child("/"))
                          .child(vorn::div()
                                     .id("breadcrumb-page")
                                     .min_w(vorn::px(0))
                                     .overflow_hidden()
                                     .whitespace_nowrap()
                                     .text_ellipsis()
                                     .text_color(palette.text)
                                     .child(std::move(shown.page_title)));

    auto status_row = vorn::div().id("save-status").flex().flex_row().flex_none().items_center().gap(vorn::rems(0.5f));
    if (!shown.statuses.empty()) {
        status_row = std::move(status_row).mr(vorn::rems(0.75f));
    }
    auto right = vorn::div().flex().flex_row().flex_none().items_center().child(
        std::move(status_row).children(save_status(shown.statuses, app)));
    if (shown.words) {
        right = std::move(right).child(
            vorn::div().id("word-count").text_color(palette.text_secondary).child(word_count(*shown.words)));
    }

    return ui::type_style(vorn::div()
                              .flex()
                              .flex_row()
                              .flex_none()
                              .items_center()
                              .h(vorn::rems(2.5f))
                              .pl(vorn::rems(1.0f))
                              .pr(vorn::rems(0.375f))
                              .gap(vorn::rems(1.0f))
                              .border_b(vorn::px(1))
                              .border_color(palette.border_subtle),
                          theme::type_scale::body, theme)
        .child(std::move(breadcrumb))
        .child(std::move(right));
}

}  // namespace workspace::writing_view::header
