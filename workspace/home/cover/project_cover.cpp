// Drawing a project as a small book.

#include "workspace/home/cover/project_cover.h"

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/icon/artwork.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/elements/image_source.h"
#include "vorn/elements/img.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/home/text.h"

namespace workspace::home::cover {

namespace {

// The cover's size in design units. The lengths in render are written in these units and
// multiplied by the scale, so one set of numbers serves both sizes.
constexpr float design_width = 124.0f;
constexpr float design_height = 177.308f;

vorn::Hsla black(float alpha) { return vorn::Hsla{0.0f, 0.0f, 0.0f, alpha}; }
vorn::Hsla white(float alpha) { return vorn::Hsla{0.0f, 0.0f, 1.0f, alpha}; }

// Offsets and blur are given in design units and shrink with the cover, so a shadow keeps its
// proportion to the book at either scale.
vorn::BoxShadow shadow(float x, float y, float blur, vorn::Hsla colour, float s, bool inset = false)
{
    return vorn::BoxShadow{colour, vorn::point(vorn::px(x * s), vorn::px(y * s)), vorn::px(blur * s), vorn::px(0.0f), inset};
}

}  // namespace

// The palette is held as a plain pointer into the static table, so it is never null and needs no
// owner. The project itself is read only here and is not kept.
ProjectCover::ProjectCover(api::projects::Project const& project, bool compact)
    : palette_(&palette_for(project)), compact_(compact)
{
    // A genre that is missing, empty or nothing but white space becomes "Novel", so the label
    // always has text. One such as "  Fantasy " loses its outer spaces.
    std::string_view const genre = project.genre ? util::utf8::trim_white_space(*project.genre) : std::string_view();
    genre_ = util::SharedString(genre.empty() ? std::string_view("Novel") : genre);
}

// The fractions are target width over design width: 124 * 11/31 is 44 pixels for a compact cover,
// and 124 * 43/62 is 86 for the larger one. The heights follow at about 62.9 and 123.
float ProjectCover::scale() const { return compact_ ? 11.0f / 31.0f : 43.0f / 62.0f; }

// Rendering consumes the cover, so it is called on a temporary or a moved object. The box is built
// first, then takes either the image or the emblem with its label, and last the spine.
vorn::AnyElement ProjectCover::render(vorn::Window&, vorn::App& app) &&
{
    float const s = scale();
    auto const len = [s](float value) { return vorn::px(value * s); };
    // Negative x and positive y throw all three outer shadows down and to the left, on the spine's
    // side.
    std::vector<vorn::BoxShadow> shadows{
        shadow(-7.533f, 7.533f, 4.056f, black(0.08f), s),
        shadow(-0.579f, 0.579f, 1.159f, black(0.20f), s),
        shadow(-3.477f, 2.318f, 1.159f, black(0.06f), s),
    };
    // A compact cover also gets two inset shadows, one dark and one light, with opposite vertical
    // offsets.
    if (compact_) {
        shadows.push_back(shadow(0.0f, -0.5f, 0.25f, black(0.38f), s, true));
        shadows.push_back(shadow(0.0f, 1.0f, 0.2f, white(0.32f), s, true));
    }
    // The box is the positioned parent for everything placed absolutely below, and it clips its
    // children, without which a full-size image would cover the rounded corners. The right corners
    // have twice the radius of the left ones, where the spine lies.
    vorn::Div box = vorn::div()
                        .relative()
                        .flex_none()
                        .w(len(design_width))
                        .h(len(design_height))
                        .overflow_hidden()
                        .rounded_tl(len(2.318f))
                        .rounded_bl(len(2.318f))
                        .rounded_tr(len(4.636f))
                        .rounded_br(len(4.636f))
                        .border(len(0.29f))
                        .border_color(black(0.05f))
                        .bg(vorn::linear_gradient(180.0f, vorn::linear_color_stop(color(palette_->top), 0.0f),
                                                  vorn::linear_color_stop(color(palette_->bottom), 1.0f)))
                        .shadow(std::move(shadows));
    // A null image selects the drawn cover. When there is one, it fills the box and is cropped to
    // keep its proportions, and the genre is not shown.
    if (image_) {
        box = std::move(box).child(vorn::img(vorn::ImageSource(image_))
                                       .absolute()
                                       .top(vorn::px(0.0f))
                                       .left(vorn::px(0.0f))
                                       .size_full()
                                       .object_fit(vorn::ObjectFit::Cover));
    } else {
        // The label starts at 21 and is 82 wide, which leaves 21 of the 124 units on the right, so
        // it is centred. The zero minimum width lets the inner text shrink inside the flex row, so
        // a long genre is cut short and does not spill out.
        vorn::Div label = text_style(vorn::div(), theme::ActiveTheme::theme(app), 500.0f, len(14.0f), vorn::relative(1.2858f), -0.004f)
                              .absolute()
                              .bottom(len(12.0f))
                              .left(len(21.0f))
                              .w(len(82.0f))
                              .flex()
                              .justify_center()
                              .text_color(color(palette_->ink))
                              .child(vorn::div().min_w(vorn::px(0.0f)).truncate().child(genre_));
        // Placed in the cover itself, which is their positioned parent: a long library draws many.
        box = std::move(box)
                  .child(vorn::img(vorn::ImageSource(ui::icon::path(ui::icon::Artwork::CoverCard)))
                             .absolute()
                             .top(len(46.0f))
                             .left(len(39.5f))
                             .w(len(45.0f))
                             .h(len(45.0f))
                             .object_fit(vorn::ObjectFit::Contain))
                  .child(std::move(label));
    }
    // Added after the image or emblem in both cases, so that a full-size image does not come later
    // in the child order and hide it.
    box = std::move(box).child(vorn::img(vorn::ImageSource(ui::icon::path(ui::icon::Artwork::CoverSpine)))
                                   .absolute()
                                   .top(vorn::px(0.0f))
                                   .bottom(vorn::px(0.0f))
                                   .left(vorn::px(0.0f))
                                   .w(len(8.112f))
                                   .h(vorn::relative(1.0f))
                                   .object_fit(vorn::ObjectFit::Contain));
    return vorn::into_any_element(std::move(box));
}

void ProjectCover::release_artwork(vorn::Window& window, vorn::App& app)
{
    // This list has to match the artworks render uses: one added there and not here would stay
    // decoded. A project's own cover image is not among them.
    for (ui::icon::Artwork artwork : {ui::icon::Artwork::CoverCard, ui::icon::Artwork::CoverSpine}) {
        vorn::release_decoded(vorn::ImageSource(ui::icon::path(artwork)), window, app);
    }
}

}  // namespace workspace::home::cover
