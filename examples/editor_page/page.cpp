// A window with one page open in the editor.

#include "examples/editor_page/page.h"

#include "document/html.h"
#include "editor/init.h"
#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor_page {

namespace {

// The page on the window's ground, as the writing view shows it.
struct Page {
    vorn::Entity<editor::Editor> editor;
    vorn::AnyElement render(vorn::Window&, vorn::Context<Page>& cx)
    {
        return vorn::into_any_element(
            vorn::div().size_full().bg(theme::ActiveTheme::theme(cx).palette().surface).child(vorn::AnyView(editor)));
    }
};

}  // namespace

// Builds the page as HTML and parses it into the children of a doc node. The title and twelve
// chapters of one heading and three paragraphs come to 1 + 12 * 4 = 49 blocks. The X server tests
// rely on the opening ones, so changing the text or its order changes what they find.
document::Document sample_page()
{
    std::string html = "<h1>The Lighthouse</h1>";
    char const* paragraphs[] = {
        "She walked down to the harbour at dawn, the letter folded in her coat, and read it again under the lamp "
        "while the boats came in.",
        "The keeper had written of the storm, of the light that failed on the third night, and of the ship that "
        "came too close to the rocks.",
        "Nobody in the village spoke of it now. The old men mended their nets and looked at the sea as if it owed "
        "them something.",
    };
    for (int i = 0; i < 12; ++i) {
        html += "<h2>Chapter " + std::to_string(i + 1) + "</h2>";
        for (char const* p : paragraphs) {
            html += std::string("<p>") + p + "</p>";
        }
    }
    return document::Document(document::Node::element_node(document::NodeKind::doc(), document::html::read(html)));
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, document::Document page)
{
    // Sets up assets, theme and editor only when the app has no theme yet, so opening a second
    // page leaves the chosen theme preference alone.
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        theme::init(theme::ThemePreference::System, app);
        editor::init(app);
    }
    util::Result<vorn::AnyWindowHandle> opened = gallery::open_window(app, bounds);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    Opened result{*opened, {}};
    (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        // Created inside the window's update because Editor::create needs the window. The page is
        // moved in, so this can run only once per call.
        result.editor = app.new_entity<editor::Editor>(
            [&](vorn::Context<editor::Editor>& cx) { return editor::Editor::create(std::move(page), window, cx); });
        window.set_title("Orlith editor");
        // The root view and the returned Opened hold the same editor entity, so a caller reading
        // the handle sees the editor that is on screen.
        window.set_root(vorn::AnyView(app.new_entity<Page>([&](vorn::Context<Page>&) { return Page{result.editor}; })));
        // Focus lets keys reach the editor without a click first; result.editor has to be set by
        // now.
        window.input()->focus(result.editor.read(app).focus_handle(), app);
    });
    return result;
}

}  // namespace editor_page
