// The line icons' drawings and sizes by name.

#include "ui/icon/icon_name.h"

#include <algorithm>
#include <optional>

namespace ui::icon {

namespace {

// Keeps one table row for each icon name and answers two questions from it: which file draws the
// icon, and how large to draw it in a square of a given side. The numeric value of an IconName is
// its index in the table, so the row order and the enumeration have to change together. Callers
// such as fitted_svg ask fitted for the size and path for the file, then build the element from
// both. The table is constant and there is no other state, so the calls may come in any order.
struct Natural {
    // Both sides have to be above zero, since fitted divides by each of them.
    float width;
    float height;
};

// A row with a natural size is shrunk to fit but never enlarged, while a row without one grows
// with its square. At 2 rems, apply.svg is drawn 2 by 2 rems, but the 14 by 14 web.svg stays at
// 0.875 by 0.875.
struct IconFile {
    std::string_view path;
    // Pixels; absent for an icon that fills its square.
    std::optional<Natural> natural;
};

// In the order of the enumeration.
constexpr IconFile icon_files[] = {
    {"icons/add-versions.svg", std::nullopt},
    {"icons/align-left.svg", std::nullopt},
    {"icons/apply.svg", std::nullopt},
    {"icons/bold.svg", std::nullopt},
    {"icons/deepen.svg", std::nullopt},
    {"icons/define.svg", std::nullopt},
    {"icons/delete.svg", std::nullopt},
    {"icons/drop-files-back.svg", std::nullopt},
    {"icons/drop-files-back-outline.svg", std::nullopt},
    {"icons/drop-files-back-fold.svg", std::nullopt},
    {"icons/drop-files-front.svg", std::nullopt},
    {"icons/drop-files-front-outline.svg", std::nullopt},
    {"icons/drop-files-front-fold.svg", std::nullopt},
    {"icons/drop-files-lines.svg", std::nullopt},
    {"icons/enhance.svg", std::nullopt},
    {"icons/eye.svg", std::nullopt},
    {"icons/eye-off.svg", std::nullopt},
    {"icons/heading-1.svg", std::nullopt},
    {"icons/highlight.svg", std::nullopt},
    {"icons/instruct.svg", std::nullopt},
    {"icons/italic.svg", std::nullopt},
    {"icons/minus.svg", std::nullopt},
    {"icons/model.svg", std::nullopt},
    {"icons/more.svg", std::nullopt},
    {"icons/note.svg", std::nullopt},
    {"icons/plus.svg", std::nullopt},
    {"icons/pointer-down.svg", std::nullopt},
    {"icons/pointer-up.svg", std::nullopt},
    {"icons/polish.svg", std::nullopt},
    {"icons/continue-in-chat.svg", std::nullopt},
    {"icons/copy.svg", std::nullopt},
    {"icons/read-aloud.svg", std::nullopt},
    {"icons/undo.svg", std::nullopt},
    {"icons/follow-me.svg", std::nullopt},
    {"icons/writing-voice.svg", std::nullopt},
    {"icons/read-page.svg", std::nullopt},
    {"icons/edit-pencil.svg", std::nullopt},
    {"icons/web.svg", Natural{14.0f, 14.0f}},
    {"icons/link.svg", Natural{14.0f, 14.0f}},
    {"icons/readers.svg", Natural{14.0f, 14.0f}},
    {"icons/tool.svg", Natural{14.0f, 14.0f}},
    {"icons/recap.svg", std::nullopt},
    {"icons/hide-vael.svg", std::nullopt},
    {"icons/memory.svg", std::nullopt},
    {"icons/later.svg", std::nullopt},
    {"icons/quiet.svg", std::nullopt},
    {"icons/vael-note.svg", Natural{14.0f, 14.0f}},
    {"icons/vael-reaction.svg", Natural{14.0f, 14.0f}},
    {"icons/resize-grip.svg", Natural{9.0f, 9.0f}},
    {"icons/thumbs-up.svg", std::nullopt},
    {"icons/thumbs-down.svg", std::nullopt},
    {"icons/quote.svg", std::nullopt},
    {"icons/quote-mark.svg", Natural{9.0f, 7.0f}},
    {"icons/regenerate.svg", std::nullopt},
    {"icons/scene-break.svg", std::nullopt},
    {"icons/spinner.svg", std::nullopt},
    {"icons/strikethrough.svg", std::nullopt},
    {"icons/underline.svg", std::nullopt},
    {"icons/account.svg", Natural{14.0f, 14.0f}},
    {"icons/arrow-left.svg", Natural{14.0f, 14.0f}},
    {"icons/arrow-up.svg", Natural{14.0f, 14.0f}},
    {"icons/audio-lines.svg", Natural{14.0f, 14.0f}},
    {"icons/app-window.svg", Natural{16.0f, 16.0f}},
    {"icons/square-pen.svg", Natural{14.0f, 14.0f}},
    {"icons/arrow-right.svg", Natural{14.0f, 14.0f}},
    {"icons/appearance.svg", Natural{16.0f, 14.0f}},
    {"icons/bar-chart.svg", Natural{13.0f, 14.0f}},
    {"icons/bell.svg", Natural{14.0f, 14.0f}},
    {"icons/canvas-branch.svg", Natural{14.08f, 12.8f}},
    {"icons/canvas-connect.svg", Natural{10.6f, 12.8f}},
    {"icons/canvas-develop.svg", Natural{11.8f, 11.8f}},
    {"icons/canvas-more.svg", Natural{11.5f, 2.3f}},
    {"icons/canvas-card-scribble.svg", Natural{28.0f, 19.0f}},
    {"icons/canvas-character.svg", Natural{14.0f, 14.0f}},
    {"icons/canvas-faction.svg", Natural{13.0f, 15.0f}},
    {"icons/canvas-item.svg", Natural{13.0f, 13.0f}},
    {"icons/canvas-location.svg", Natural{13.0f, 15.0f}},
    {"icons/canvas-note.svg", Natural{13.0f, 13.0f}},
    {"icons/canvas-plot.svg", Natural{14.0f, 14.0f}},
    {"icons/canvas-reset-view.svg", Natural{15.0f, 15.0f}},
    {"icons/chat.svg", Natural{15.0f, 14.0f}},
    {"icons/check.svg", Natural{14.0f, 14.0f}},
    {"icons/checks.svg", Natural{13.0f, 14.0f}},
    {"icons/chevron-down.svg", Natural{14.0f, 14.0f}},
    {"icons/chevron-right.svg", Natural{14.0f, 14.0f}},
    {"icons/close.svg", Natural{14.0f, 14.0f}},
    {"icons/compose.svg", Natural{14.0f, 14.0f}},
    {"icons/document-export.svg", Natural{13.0f, 12.0f}},
    {"icons/document-import.svg", Natural{13.0f, 12.0f}},
    {"icons/dots.svg", Natural{14.0f, 14.0f}},
    {"icons/download.svg", Natural{14.0f, 14.0f}},
    {"icons/duplicate.svg", Natural{16.0f, 16.0f}},
    {"icons/edit.svg", Natural{12.0f, 12.0f}},
    {"icons/enter.svg", Natural{12.0f, 12.0f}},
    {"icons/focus-mode.svg", Natural{15.0f, 7.0f}},
    {"icons/flow.svg", Natural{16.0f, 16.0f}},
    {"icons/generation-scribble.svg", Natural{13.0f, 11.0f}},
    {"icons/generation-settings.svg", Natural{15.0f, 16.0f}},
    {"icons/globe.svg", Natural{18.0f, 18.0f}},
    {"icons/help.svg", Natural{16.0f, 16.0f}},
    {"icons/import-drop.svg", Natural{24.0f, 26.0f}},
    {"icons/import-file.svg", Natural{16.0f, 16.0f}},
    {"icons/insert-plus.svg", Natural{8.0f, 8.0f}},
    {"icons/laptop.svg", Natural{13.0f, 11.0f}},
    {"icons/lens-mode.svg", Natural{14.0f, 12.0f}},
    {"icons/library.svg", Natural{14.0f, 14.0f}},
    {"icons/lock-key.svg", Natural{15.0f, 15.0f}},
    {"icons/moon.svg", Natural{12.0f, 12.0f}},
    {"icons/outline.svg", Natural{12.0f, 15.0f}},
    {"icons/person.svg", Natural{14.0f, 15.0f}},
    {"icons/pin.svg", Natural{16.0f, 16.0f}},
    {"icons/pin-off.svg", Natural{16.0f, 16.0f}},
    {"icons/plot-act.svg", Natural{12.0f, 12.0f}},
    {"icons/preferences.svg", Natural{14.0f, 14.0f}},
    {"icons/revise.svg", Natural{13.0f, 14.0f}},
    {"icons/project-folders.svg", Natural{16.0f, 16.0f}},
    {"icons/project-new.svg", Natural{15.0f, 15.0f}},
    {"icons/question-mark.svg", Natural{8.0f, 13.0f}},
    {"icons/reader-reactions.svg", std::nullopt},
    {"icons/regenerate-scenes.svg", Natural{15.0f, 14.0f}},
    {"icons/scene-delete.svg", Natural{16.0f, 16.0f}},
    {"icons/scene-rewrite.svg", Natural{11.0f, 11.0f}},
    {"icons/search.svg", Natural{14.0f, 14.0f}},
    {"icons/settings.svg", Natural{15.25f, 14.25f}},
    {"icons/share.svg", Natural{12.0f, 12.0f}},
    {"icons/sidebar.svg", Natural{14.0f, 14.0f}},
    {"icons/sign-out.svg", Natural{14.0f, 14.0f}},
    {"icons/step-active.svg", Natural{14.0f, 14.0f}},
    {"icons/step-done.svg", Natural{8.0f, 7.0f}},
    {"icons/step-pending.svg", Natural{14.0f, 14.0f}},
    {"icons/stepper-minus.svg", Natural{10.0f, 2.0f}},
    {"icons/stepper-plus.svg", Natural{10.0f, 10.0f}},
    {"icons/sparkle.svg", Natural{14.0f, 14.0f}},
    {"icons/stop.svg", Natural{14.0f, 14.0f}},
    {"icons/file-document.svg", Natural{27.0f, 32.0f}},
    {"icons/file-document-fold.svg", Natural{27.0f, 32.0f}},
    {"icons/sun.svg", Natural{18.0f, 18.0f}},
    {"icons/sun-small.svg", Natural{13.0f, 13.0f}},
    {"icons/text-align-left.svg", Natural{14.0f, 12.0f}},
    {"icons/text-align-center.svg", Natural{14.0f, 12.0f}},
    {"icons/text-align-right.svg", Natural{14.0f, 12.0f}},
    {"icons/text-justify.svg", Natural{14.0f, 12.0f}},
    {"icons/trash.svg", Natural{12.0f, 16.0f}},
    {"icons/word-count.svg", Natural{16.0f, 14.0f}},
    {"icons/writing-record.svg", Natural{12.0f, 13.0f}},
    {"icons/transfer-lock.svg", Natural{14.0f, 14.0f}},
};

// A row added without its enumerator, or the reverse, stops the build here. Only the counts are
// compared: two rows in the wrong order still compile, and each of the two names then draws the
// other's picture, so insert a new row at the same position as its enumerator.
static_assert(std::size(icon_files) == icon_count);

// Builds the list by casting each index back to a name, the inverse of the lookup in path and
// fitted. This relies on the enumerators running from 0 to icon_count - 1 without gaps.
constexpr std::array<IconName, icon_count> make_all()
{
    std::array<IconName, icon_count> names{};
    for (std::size_t i = 0; i < icon_count; ++i) {
        names[i] = static_cast<IconName>(i);
    }
    return names;
}

}  // namespace

// The initialiser is a constant expression, so the array is filled before any dynamic
// initialisation runs and other globals may read it while they are being set up.
std::array<IconName, icon_count> const all_icons = make_all();

// The index is not range-checked, so the name has to be a real enumerator. The view points at a
// string literal and stays valid for the whole run, which suits fitted_svg handing it to
// from_static.
std::string_view path(IconName name) { return icon_files[static_cast<std::size_t>(name)].path; }

// Takes the side of the square in rems and returns the drawn width and height in rems, neither of
// them larger than the side. The proportions of a natural size are kept, because one scale applies
// to both sides.
vorn::Size<float> fitted(IconName name, float size)
{
    std::optional<Natural> const natural = icon_files[static_cast<std::size_t>(name)].natural;
    // With no natural size there is no ratio to keep and no upper limit, so the drawing takes the
    // whole square.
    if (!natural) {
        return {size, size};
    }
    // Natural sizes are in pixels and `size` is in rems, so both are compared at 16 pixels to the
    // rem. The result is in rems again, so on screen the icon still follows the window's own rem
    // size.
    constexpr float px_per_rem = 16.0f;
    // The smaller ratio makes the tighter side fit, and 1 keeps a small drawing from being blown
    // up. For appearance.svg, 16 by 14, at 0.875 rems the square is 14 pixels: the ratios are
    // 0.875 and 1, so the scale is 0.875. For quote-mark.svg, 9 by 7, both ratios exceed 1, so the
    // scale is 1.
    float const scale = std::min({px_per_rem * size / natural->width, px_per_rem * size / natural->height, 1.0f});
    // Continuing those examples, 16 by 14 at 0.875 becomes 14 by 12.25 pixels, or 0.875 by about
    // 0.766 rems, and 9 by 7 at 1 becomes 0.5625 by 0.4375 rems.
    return {natural->width * scale / px_per_rem, natural->height * scale / px_per_rem};
}

}  // namespace ui::icon
