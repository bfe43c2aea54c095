// The icons, their assets and their fitted sizes.

#include <cmath>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include "ui/icon/artwork.h"
#include "ui/icon/assets.h"
#include "ui/icon/icon_name.h"

namespace ui::icon {
namespace {

// Copies the asset's bytes into a string. It expects the variant to hold a byte span, and std::get
// throws if it holds anything else.
std::string text_of(vorn::AssetData const& data)
{
    auto const& bytes = std::get<std::span<std::uint8_t const>>(data);
    return std::string(bytes.begin(), bytes.end());
}

// Turns the paths into plain strings, so that lists can be compared whole and print readably when
// they differ.
std::vector<std::string> strings(std::vector<util::SharedString> const& paths)
{
    std::vector<std::string> out;
    for (auto const& p : paths) {
        out.emplace_back(std::string_view(p));
    }
    return out;
}

TEST(IconFitted, ShrinksToTheSquareAndNeverEnlarges)
{
    // `size` is the side of the square the icon is fitted into, in rems. The other two numbers are
    // the size expected back.
    struct Case {
        IconName name;
        float size;
        float width;
        float height;
    };
    // The scribble card is naturally 28 by 19 pixels, or 1.75 by 1.1875 rems. In a square of 1 it
    // shrinks to a width of 1 and a height of 19/28, and in a square of 2 it keeps its own size.
    // Copy has no natural size, so it fills whatever square it gets, even one of 3.
    Case const cases[] = {
        {IconName::Check, 0.875f, 0.875f, 0.875f},
        {IconName::Check, 0.5f, 0.5f, 0.5f},
        {IconName::CanvasCardScribble, 1.0f, 1.0f, 19.0f / 28.0f},
        {IconName::CanvasCardScribble, 2.0f, 1.75f, 1.1875f},
        {IconName::Copy, 0.625f, 0.625f, 0.625f},
        {IconName::Copy, 3.0f, 3.0f, 3.0f},
        {IconName::StepperMinus, 0.5f, 0.5f, 0.1f},
        {IconName::TransferLock, 0.875f, 0.875f, 0.875f},
    };
    for (Case const& c : cases) {
        vorn::Size<float> const fit = fitted(c.name, c.size);
        EXPECT_NEAR(fit.width, c.width, 1e-6f) << path(c.name) << " in " << c.size;
        EXPECT_NEAR(fit.height, c.height, 1e-6f) << path(c.name) << " in " << c.size;
    }
}

TEST(IconAssets, LoadsExactPathsOnly)
{
    Assets assets;
    // The result has two layers. The outer one tells whether loading worked and the inner one
    // whether the asset exists, so the outer must be checked first.
    auto note = assets.load("icons/vael-note.svg");
    ASSERT_TRUE(note.has_value() && note->has_value());
    EXPECT_TRUE(text_of(**note).starts_with("<svg"));
    // Near misses: no extension, wrong case in the folder or the name, a font, an empty path, a
    // bare folder and a licence text. Each must load without an error and yield nothing.
    for (std::string_view missing : {"icons/vael-note", "Icons/vael-note.svg", "icons/Vael-note.svg", "fonts/orlith-sans/OrlithSans-Regular.ttf",
                                     "", "icons/", "icons/LICENSE-lucide.txt"}) {
        auto none = assets.load(missing);
        ASSERT_TRUE(none.has_value());
        EXPECT_FALSE(none->has_value()) << missing;
    }
    // Counts through the enum by value, so the artworks have to be numbered from 0 without gaps.
    // The bound does not follow the enum: a ninth artwork would go untested until it is raised.
    for (std::size_t i = 0; i < 8; ++i) {
        auto artwork = assets.load(path(static_cast<Artwork>(i)));
        EXPECT_TRUE(artwork.has_value() && artwork->has_value()) << path(static_cast<Artwork>(i));
    }
}

TEST(IconAssets, ListsIconsThenLogosThenArtworksByPrefix)
{
    Assets assets;
    // An empty prefix matches every path. The total of 157 is the 146 icons plus the 11 images
    // listed below, so adding an asset means updating these counts.
    auto const everything = strings(*assets.list(""));
    ASSERT_EQ(everything.size(), 157u);
    EXPECT_EQ(everything.front(), "icons/add-versions.svg");
    // Index 145 is the last of the 146 icons, so the images start right after it.
    EXPECT_EQ(everything[145], "icons/transfer-lock.svg");

    auto const icons = strings(*assets.list("icons/"));
    ASSERT_EQ(icons.size(), 146u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The listing has to follow the order of all_icons, not merely contain the same paths.
        EXPECT_EQ(icons[i], path(all_icons[i]));
    }
    EXPECT_EQ(strings(*assets.list("images/")),
              (std::vector<std::string>{"images/orlith-logo-app.svg", "images/google.svg", "images/apple.svg", "images/cover-card.svg",
                                        "images/cover-spine.png", "images/persona-critic.svg", "images/persona-cheerleader.svg",
                                        "images/persona-poet.svg", "images/persona-editor.svg", "images/persona-plotter.svg",
                                        "images/persona-reader.svg"}));
    EXPECT_EQ(assets.list("images/persona-")->size(), 6u);
    // A prefix that matches nothing gives an empty list, not an error.
    EXPECT_TRUE(assets.list("fonts/")->empty());
    EXPECT_TRUE(assets.list("icons/add-versions.svg.x")->empty()) << "a prefix longer than every path";
}

// The drawings whose view box is not their declared size.
struct Declared {
    std::vector<IconName> names;
    // The view box comes first, then the width and height that the drawing declares, in pixels.
    double view_width, view_height, width, height;
};

TEST(IconFiles, EveryIconParsesWithItsSizeViewBoxAndOnlyTintablePaints)
{
    // An icon whose view box differs from its declared size has to be listed here, or the loop
    // below fails on it.
    std::vector<Declared> const exceptions = {
        {{IconName::Web, IconName::Link, IconName::Readers, IconName::Tool, IconName::AudioLines, IconName::SquarePen}, 24, 24, 14, 14},
        {{IconName::AlignLeft, IconName::Bold, IconName::Define, IconName::Heading1, IconName::Highlight, IconName::Instruct,
          IconName::Italic, IconName::More, IconName::Note, IconName::Quote, IconName::SceneBreak, IconName::Strikethrough,
          IconName::Underline, IconName::AppWindow, IconName::Pin, IconName::PinOff},
         24, 24, 16, 16},
        {{IconName::Eye, IconName::EyeOff}, 24, 24, 20, 20},
        {{IconName::Globe}, 20, 20, 18, 18},
        {{IconName::Library}, 13, 13, 14, 14},
        {{IconName::Settings}, 14, 13, 15.25, 14.25},
        {{IconName::StepDone}, 8, 6, 8, 7},
    };
    Assets assets;
    // The ASSERT checks leave the whole test at the first icon that does not load or parse. The
    // EXPECT checks further down carry on and report every mismatch.
    for (IconName name : all_icons) {
        auto loaded = assets.load(path(name));
        ASSERT_TRUE(loaded.has_value() && loaded->has_value()) << path(name);
        std::string const svg = text_of(**loaded);

        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<guint8 const*>(svg.data()), svg.size(), &error);
        ASSERT_NE(handle, nullptr) << path(name) << ": " << (error ? error->message : "");
        gboolean has_width = false, has_height = false, has_view_box = false;
        RsvgLength width{}, height{};
        RsvgRectangle view_box{};
        rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_view_box, &view_box);
        // The dimensions have been copied into locals, so the handle can go now, before the next
        // assertion has a chance to return early.
        g_object_unref(handle);
        ASSERT_TRUE(has_width && has_height && has_view_box) << path(name);

        // The expectations start from the drawing's own declared size. For an icon that is neither
        // listed above nor given a natural size, the size checks below therefore compare a value
        // with itself, and the real check is that the view box matches it.
        double want_view_width = width.length, want_view_height = height.length;
        double want_width = width.length, want_height = height.length;
        bool excepted = false;
        for (Declared const& d : exceptions) {
            if (std::ranges::find(d.names, name) != d.names.end()) {
                want_view_width = d.view_width, want_view_height = d.view_height, want_width = d.width, want_height = d.height;
                excepted = true;
            }
        }
        // An icon with a natural size declares it, so the fitted table and the drawing agree.
        vorn::Size<float> const natural = fitted(name, 100.0f);
        // No icon is 100 rems wide, so a smaller result means the icon has a natural size, while
        // the others fill the square. Rems become pixels at 16 each: 1.75 gives 28 for the
        // scribble card. The three icons named here are left to the next test, which compares
        // their rounded sizes.
        if (natural.width < 100.0f && name != IconName::CanvasConnect && name != IconName::CanvasMore && name != IconName::CanvasBranch) {
            want_width = natural.width * 16.0, want_height = natural.height * 16.0;
            // A listed icon keeps the view box from the table, even when its width and height come
            // from its natural size.
            if (!excepted) {
                want_view_width = want_width, want_view_height = want_height;
            }
        }
        EXPECT_NEAR(width.length, want_width, 1e-4) << path(name);
        EXPECT_NEAR(height.length, want_height, 1e-4) << path(name);
        EXPECT_NEAR(view_box.width, want_view_width, 1e-4) << path(name);
        EXPECT_NEAR(view_box.height, want_view_height, 1e-4) << path(name);

        // Looks for the bare word, so a style element, a style attribute or any other text
        // containing it fails the icon.
        EXPECT_EQ(svg.find("style"), std::string::npos) << path(name) << ": paints are attributes only";
        // The leading space and the `="` limit the match to these two attributes, so names such as
        // stroke-width are passed over.
        for (std::string_view attribute : {" fill=\"", " stroke=\""}) {
            for (std::size_t at = svg.find(attribute); at != std::string::npos; at = svg.find(attribute, at + 1)) {
                // The value runs from just after the opening quote to the next quote, so `
                // fill="none"` yields "none". Any fixed colour fails, because it would not follow
                // the tint.
                std::size_t const start = at + attribute.size();
                std::string const value = svg.substr(start, svg.find('"', start) - start);
                EXPECT_TRUE(value == "currentColor" || value == "none") << path(name) << " paints " << value;
            }
        }
    }
}

TEST(IconFiles, TheDrawingsWithMoreDigitsRoundToTheirNaturalSizes)
{
    // The fitted sizes are in rems, so they are multiplied by 16 to compare in pixels. Only one
    // dimension of each drawing is checked.
    EXPECT_NEAR(fitted(IconName::CanvasConnect, 100.0f).width * 16.0f, 10.6f, 1e-4f);
    EXPECT_NEAR(fitted(IconName::CanvasMore, 100.0f).height * 16.0f, 2.3f, 1e-4f);
    EXPECT_NEAR(fitted(IconName::CanvasBranch, 100.0f).width * 16.0f, 14.08f, 1e-4f);
}

}  // namespace
}  // namespace ui::icon
