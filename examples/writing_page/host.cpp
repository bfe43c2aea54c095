// One page of the service open in the writing view, in a window of its own.

#include "examples/writing_page/host.h"

#include "editor/init.h"
#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/window/window.h"
#include "workspace/init.h"
#include "workspace/writing_view/header.h"

namespace writing_page {

using workspace::writing_view::WritingView;

namespace {

// None until the page is open for writing.
std::optional<std::string> status_of(WritingView const& view)
{
    auto const* draft = view.draft();
    if (draft == nullptr) {
        return std::nullopt;
    }
    // Only the last status in the list is reported. An empty list gives an empty string, which
    // still means the page is open, whereas nullopt means there is no draft yet.
    auto const shown = workspace::writing_view::header::statuses(false, draft->autosave.status, view.flashing());
    return shown.empty() ? std::string() : std::string(shown.back().text.view());
}

// Splits the document's input text at line breaks and joins the pieces that are not empty, so
// "\nSalt\n\ntide\n" becomes "Salt | tide". Empty blocks therefore leave no trace in the result.
std::optional<std::string> text_of(WritingView const& view, vorn::App& app)
{
    auto const* draft = view.draft();
    if (draft == nullptr) {
        return std::nullopt;
    }
    auto const& document = app.read_entity(draft->editor).document();
    auto const text = document.input_text(0, document.content_size()).value_or("");
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        // Without a further line break the piece runs to the end of the text; the step to end + 1
        // then passes the size and ends the loop.
        auto const end = std::min(text.find('\n', at), text.size());
        if (end > at) {
            joined += joined.empty() ? "" : " | ";
            joined += text.substr(at, end - at);
        }
        at = end + 1;
    }
    return joined;
}

}  // namespace

void prepare(vorn::App& app)
{
    // The theme doubles as the mark that set-up has been done, so opening a second window in the
    // same App does not register everything again.
    if (app.has_global<theme::Theme>()) {
        return;
    }
    app.set_asset_source(std::make_shared<gallery::Assets>());
    theme::init(theme::ThemePreference::System, app);
    ui::register_actions();
    ui::init(app);
    editor::register_actions();
    editor::init(app);
    workspace::register_actions();
    workspace::init(app);
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, api::pages::Page page,
                          connection::Connection connection, workspace::local::PageBackup backup, StatusShown on_status,
                          std::optional<collab::session::Session> session, TextShown on_text)
{
    prepare(app);
    util::Result<vorn::AnyWindowHandle> made = gallery::open_window(app, bounds);
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    Opened result{*made, {}};
    (void)app.update_window_id<vorn::Window>(made->window_id(), [&](vorn::Window& window, vorn::App& app) {
        window.set_title("Orlith page");
        result.view = app.new_entity<WritingView>([&](vorn::Context<WritingView>& cx) {
            // Copied first, because the braced list below is evaluated from left to right and has
            // moved the page away before it reaches the title.
            auto title = page.title;
            return WritingView::create(
                {std::move(page), util::SharedString(title), std::move(connection), std::move(backup), std::move(session)}, window, cx);
        });
        if (on_status) {
            // The status as the header shows it, reported once the page is open and then once per
            // change.
            auto last = std::make_shared<std::optional<std::string>>();
            // The last value is shared through a pointer because the observer outlives this
            // function.
            app.observe(result.view, [on_status, last](vorn::Entity<WritingView> const& view, vorn::App& app) {
                auto now = status_of(app.read_entity(view));
                // The view also notifies for changes that leave the status alone, and those are
                // dropped here. The last value starts as nullopt, so even an empty first status
                // differs from it and is reported.
                if (now && now != *last) {
                    *last = now;
                    on_status(*now);
                }
            }).detach();
        }
        if (on_text) {
            auto last = std::make_shared<std::optional<std::string>>();
            auto report = [on_text, last](vorn::Entity<WritingView> const& view, vorn::App& app) {
                auto now = text_of(app.read_entity(view), app);
                if (now && now != *last) {
                    *last = now;
                    on_text(*now);
                }
            };
            app.subscribe<workspace::writing_view::WritingEvent>(
                   result.view, [report](vorn::Entity<WritingView> const& view, workspace::writing_view::WritingEvent const& event,
                                         vorn::App& app) {
                       // The whole text is read again for each Changed event; other events are
                       // ignored.
                       if (std::holds_alternative<workspace::writing_view::events::Changed>(event)) {
                           report(view, app);
                       }
                   })
                .detach();
        }
        window.set_root(vorn::AnyView(result.view));
        // Opening comes last, when the observers are attached and the view is the root, so that
        // they see the first status and text.
        app.update_entity(result.view, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            view.open_found(workspace::page_contents::Missing{}, window, cx);
        });
    });
    return result;
}

}  // namespace writing_page
