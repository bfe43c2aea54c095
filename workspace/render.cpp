// What the signed-in main window shows, rebuilt every frame from the workspace's state.

#include "theme/theme.h"
#include "ui/cached_part.h"
#include "ui/popup_opening.h"
#include "ui/window_title.h"
#include "vorn/elements/div.h"
#include "workspace/commands/handlers.h"
#include "workspace/parts/parts.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/content.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/root.h"
#include "workspace/shell/unopened_screen.h"
#include "companion/guidance/protection.h"
#include "workspace/vael/host/menu.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

using navigation::Place;

// Builds the main window's element tree from the current place and the panels that are open.
// Workspace::render sets up the root with its handlers, names the window, gathers the facts that
// decide between the normal frame, a recovering page and the screen for something unopened, and
// lays the overlays on top. Workspace::render_frame fills the normal frame with flags, part
// builders and click handlers. The root element is moved through each step and assigned back, so a
// step has to use the root the previous one returned. Click handlers reach the workspace through a
// weak handle because they run after the frame is built.
shell::Where where_of(Place const& place)
{
    return std::visit(
        []<typename Kind>(Kind const&) {
            if constexpr (std::is_same_v<Kind, Place::Library>) {
                return shell::Where::Library;
            } else if constexpr (std::is_same_v<Kind, Place::Project>) {
                return shell::Where::Project;
            } else if constexpr (std::is_same_v<Kind, Place::Page>) {
                return shell::Where::Page;
            } else if constexpr (std::is_same_v<Kind, Place::Canvas>) {
                return shell::Where::Canvas;
            } else if constexpr (std::is_same_v<Kind, Place::Settings>) {
                return shell::Where::Settings;
            } else {
                return shell::Where::WritingRecord;
            }
        },
        place.value);
}

std::optional<unopened::Opening> opening_of(Place const& place)
{
    // A page place carries its project too, so both ids are passed on; a project place has no page
    // to name, and the remaining places open neither.
    if (auto const* page = place.as<Place::Page>()) {
        return unopened::Opening{page->project, page->page};
    }
    if (auto const* project = place.as<Place::Project>()) {
        return unopened::Opening{project->project, std::nullopt};
    }
    return std::nullopt;
}

// A click that runs `f(Workspace&, Window&, Context&)` while the workspace is alive.
template <typename F>
ui::press::ClickHandler command(vorn::WeakEntity<Workspace> self, F f)
{
    // The handler outlives the frame that made it, so f is held by value and must not capture
    // references to that frame's window or context. The window and context it needs arrive with
    // the click.
    return [self = std::move(self), f](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& cx) { f(workspace, window, cx); });
    };
}

// The place's own name: the library, the settings, ...; none for a project or a page.
std::string_view place_name(Place const& place)
{
    // The empty string is a signal to the caller: render sets no accessible label for a project or
    // a page.
    return place.is<Place::Library>()         ? "Library"
           : place.is<Place::Settings>()      ? "Settings"
           : place.is<Place::Canvas>()        ? "Canvas"
           : place.is<Place::WritingRecord>() ? "Writing record"
                                              : "";
}

// Where the window's title says the writer is: the open page and its project, else the place.
std::string title_of(Place const& place, writing_view::WritingView const* page)
{
    if (page) {
        // The order matters to the composed title: the page comes first, then the project it
        // belongs to.
        std::string_view const where[] = {page->shown_title(), page->project_title()};
        return ui::window_title::compose(where);
    }
    std::string_view const name = place_name(place);
    return ui::window_title::compose(std::span(&name, 1));
}

}  // namespace

vorn::AnyElement Workspace::render(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The calls nest from the inside out: the root element is made first, then takes the shell's
    // handlers, then the command handlers.
    vorn::Div root = commands::install_command_handlers(
        shell::install_shell_handlers(shell::root_element(focus_handle_, window, cx), cx), cx);
    auto self = cx.weak_entity();
    root = vael::menu::handle_actions(std::move(root), self);
    // Without a companion this is an empty weak handle, so the two protection calls that take it
    // run in either case and need no branch here.
    auto const weak_vael = companion_->vael ? companion_->vael->downgrade() : vorn::WeakEntity<vael::Vael>{};
    root = vael::guidance::protection::protect(std::move(root), weak_vael);
    root = std::move(root).on_action<page_options::ShareProject>(
        [self](page_options::ShareProject const& action, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](Workspace& w, vorn::Context<Workspace>& cx) { w.share_project(action, window, cx); });
        });
    // This is a reference into the navigation history, not a copy, so nothing called during the
    // render may change the current place while it is still in use below.
    Place const& place = navigation_->history.current;
    // The key context and its BackToApp handler are added only in the settings, so elsewhere this
    // root does not answer that action.
    if (place.is<Place::Settings>()) {
        root = std::move(root).key_context(commands::settings_context).on_action<commands::BackToApp>(
            cx.listener<commands::BackToApp>([](Workspace& w, commands::BackToApp const&, vorn::Window& window,
                                                 vorn::Context<Workspace>& cx) { w.back_to_app(window, cx); }));
    }

    // Set only when a page is open and the current place is a page. An open page that is kept
    // while the writer is in the library or the settings must not lend its title or its recovery
    // state to that place.
    std::optional<vorn::Entity<writing_view::WritingView>> page_view;
    if (writing_->open_page && place.is<Place::Page>()) {
        page_view = writing_->open_page->view;
    }
    // A null page makes title_of fall back to the place's own name, which is what happens while a
    // page place has no view yet.
    ui::window_title::show(window, title_of(place, page_view ? &cx.read_entity(*page_view) : nullptr));
    // The workspace's own group, focused when no control is, says where the writer arrived.
    if (std::string_view const name = place_name(place); !name.empty()) {
        root = std::move(root).aria_label(util::SharedString(name));
    }
    shell::ContentFacts facts;
    // The test for page_view comes first because the view can be read only when there is one.
    facts.recovering_page = page_view && std::holds_alternative<writing_view::Recovery>(cx.read_entity(*page_view).content());
    facts.opening = opening_of(place);
    // Borrowed from the navigation state for the length of this render; null says that nothing
    // failed to open.
    facts.unopened = navigation_->unopened ? &*navigation_->unopened : nullptr;

    // The facts alone decide what fills the window. The writing record shares the frame's branch,
    // since render_frame picks its content from the place again.
    switch (shell::choose_content(facts)) {
    case shell::Content::WritingRecord:
    case shell::Content::Frame:
        root = render_frame(std::move(root), window, cx);
        break;
    case shell::Content::RecoveringPage:
        // Dereferences page_view without a check, so this case relies on being chosen only when
        // recovering_page was set, which implies that the view exists.
        root = std::move(root).child(vorn::AnyView(*page_view));
        break;
    case shell::Content::ProjectUnopened:
    case shell::Content::PageUnopened: {
        auto const& known = cx.read_entity(views_->library).known();
        // Both unopened cases dereference navigation_->unopened, so they too rely on the choice
        // having followed the facts. The project's page list may have no entry yet, hence the
        // comparison with end() before its state is examined.
        auto const reading = known.find(navigation_->unopened->project());
        bool const rereading = reading != known.end() && std::holds_alternative<library::pages::Reading>(reading->second);
        // The drafts of the unlisted pages show once read, and only when there are some (or
        // their reading failed, which the list says itself).
        std::optional<vorn::AnyElement> drafts;
        if (navigation_->unlisted) {
            auto const& read = cx.read_entity(navigation_->unlisted->drafts).drafts();
            auto const* found = std::get_if<writing_view::unlisted_drafts::Read>(&read);
            bool const idle = std::holds_alternative<writing_view::unlisted_drafts::NotRead>(read);
            // Nothing is shown before the first read or when the read found no drafts; a read that
            // found two drafts passes, and so does a state that is neither NotRead nor Read.
            if (!idle && !(found && found->drafts.empty())) {
                drafts = vorn::into_any_element(vorn::AnyView(navigation_->unlisted->drafts));
            }
        }
        // The two commands are the ways out of this screen: list the pages again, or leave for the
        // library. The rereading flag tells the screen that a listing is already under way.
        root = std::move(root).child(shell::UnopenedScreen{
            *navigation_->unopened, rereading,
            command(self, [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& cx) { w.list_pages_again(cx); }),
            command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.go_to_library(window, cx); }),
            std::move(drafts)});
        break;
    }
    }

    vael_surroundings(window, cx);
    shell::Overlays overlays;
    // The companion stays beside every place but the writing record, unless it floats above
    // other applications.
    if (auto companion = vael(); companion && !place.is<Place::WritingRecord>() && !companion->read(cx).is_afloat()) {
        overlays.companion = vorn::into_any_element(vorn::AnyView(*companion));
    }
    // The slot is rendered on every frame, whether or not a menu is open, and its result is passed
    // on as it comes.
    overlays.menus = panels_->menu_slot.render(ui::menu_slot::host_priority, window, cx);
    if (panels_->feedback) {
        overlays.feedback = vorn::into_any_element(vorn::AnyView(panels_->feedback->dialog));
    }
    overlays.confirmation = render_confirmation(window, cx);
    overlays.transfer_unavailable = render_transfer_unavailable(window, cx);
    overlays.transfer_dialog = render_transfer_dialog();
    // The floating banner is attached only in the library; in other places the overlay stays
    // unset.
    if (place.is<Place::Library>()) {
        overlays.transfer_banner = vorn::into_any_element(vorn::AnyView(panels_->transfer_banners->floating));
    }
    if (panels_->search) {
        overlays.search = vorn::into_any_element(vorn::AnyView(panels_->search->palette));
    }
    // Runs after the content is in the root, whichever case produced it, so menus, dialogs and
    // search are added for the unopened and recovering screens as well as for the frame.
    root = shell::add_overlays(std::move(root), std::move(overlays));
    // Applied last, so that it wraps a root that already has its content and overlays; it takes
    // the same weak handle as the protect call at the start.
    return vorn::into_any_element(vael::guidance::protection::hold_beneath_title_bar(std::move(root), weak_vael));
}

// Collects three things for the shell: plain flags, functions that build the parts on request, and
// handlers for later clicks. It then hands them over with the root, which is consumed and comes
// back filled.
vorn::Div Workspace::render_frame(vorn::Div root, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    Place const& place = navigation_->history.current;
    auto self = cx.weak_entity();

    shell::FrameState state;
    state.where = where_of(place);
    state.sidebar_open = sidebar_open;
    state.minimal_mode = minimal_mode;
    state.canvas_sidebar_open = canvas_sidebar_open;
    state.writing_view = writing_->open_page.has_value();
    // Back and forward are available exactly when the matching history list has an entry.
    state.can_go_back = !navigation_->history.back.empty();
    state.can_go_forward = !navigation_->history.forward.empty();
    // Search counts as enabled when the ShowSearch global is registered; its mere presence is the
    // switch, and no value is read from it.
    state.search_enabled = cx->has_global<search::ShowSearch>();

    shell::FrameParts parts;
    // The parts are asked while the frame is built, inside this very update, so they may use the
    // workspace and its context through these references.
    if (place.is<Place::Library>()) {
        parts.navigation = [this, &window, &cx] {
            return vorn::into_any_element(shell::sidebar_frame().child(render_library_sidebar(window, cx)));
        };
    } else if (auto const* project = place.project()) {
        // The project id is copied into the function, while the window and context are borrowed
        // for this frame. A place that is not the library and has no project leaves navigation
        // unset.
        parts.navigation = [this, project = *project, &window, &cx] {
            return vorn::into_any_element(shell::sidebar_frame().child(render_project_nav(project, window, cx)));
        };
    }
    parts.settings_navigation = [this, &window, &cx] {
        return vorn::into_any_element(shell::sidebar_frame().child(render_settings_sidebar(window, cx)));
    };
    parts.navigation_controls = [this, &window, &cx](shell::title_bar::TitleBarControls controls) {
        // The placement has to be worked out before the draw call below, which moves the controls
        // away.
        vorn::StyleRefinement place = controls.placed(window.rem_size().value);
        return ui::cached_part::draw(panels_->navigation_controls, std::move(controls), std::move(place), cx);
    };
    parts.account_control = [this, &cx] { return render_account_control(cx); };
    parts.preview_strip = [this, &window, &cx] { return render_sidebar_preview(window, cx); };
    // Takes a copy of the account_control function, so that one must be assigned first; captured
    // earlier, the copy would be empty. The copy also stays valid when parts is moved into the
    // shell.
    parts.preview_panel = [this, &window, &cx, account = parts.account_control] {
        return render_previewed_sidebar(account, window, cx);
    };

    // Each place shows its view only if that view exists already. Otherwise content keeps its
    // default, so a page, settings or canvas place without a view is drawn as a frame with no
    // content rather than dereferencing an empty optional.
    std::visit(
        [&]<typename Kind>(Kind const&) {
            if constexpr (std::is_same_v<Kind, Place::Library>) {
                parts.content = render_library_home(window, cx);
            } else if constexpr (std::is_same_v<Kind, Place::Page>) {
                if (writing_->open_page) {
                    parts.content = vorn::into_any_element(vorn::AnyView(writing_->open_page->view));
                }
            } else if constexpr (std::is_same_v<Kind, Place::Settings>) {
                if (settings_->kept) {
                    parts.content = vorn::into_any_element(vorn::AnyView(settings_->kept->view));
                }
            } else if constexpr (std::is_same_v<Kind, Place::WritingRecord>) {
                if (record_->shown) {
                    parts.content = vorn::into_any_element(vorn::AnyView(record_->shown->view));
                }
            } else if constexpr (std::is_same_v<Kind, Place::Canvas>) {
                if (panels_->canvas) {
                    parts.content = vorn::into_any_element(vorn::AnyView(panels_->canvas->canvas));
                }
            }
            // The project place draws an empty column until its view exists.
        },
        place.value);

    // Unlike the part functions above, these handlers go through the weak handle instead of this,
    // because a click comes after the update that lends this, window and cx has ended.
    parts.on_back = command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.go_back(window, cx); });
    parts.on_forward =
        command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.go_forward(window, cx); });
    parts.on_toggle_sidebar =
        command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.toggle_sidebar(window, cx); });
    parts.on_exit_minimal =
        command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.toggle_minimal_mode(window, cx); });
    parts.on_go_to_library =
        command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.go_to_library(window, cx); });
    return shell::render_frame(std::move(root), state, std::move(parts), window, cx);
}

// Draws the account button from the account's present avatar and name and lets a click open its
// menu. The button is drawn through the cached part held in panels_, and the result is wrapped as
// a target.
vorn::AnyElement Workspace::render_account_control(vorn::Context<Workspace>& cx)
{
    auto const& account = cx.read_entity(session_->account);
    // The menu slot is shared, so an open slot is not enough: the button shows as open only when
    // the open menu's owner is the account.
    bool const menu_open = panels_->menu_slot.open && panels_->menu_slot.open->owner.is<menus::MenuOwner::Account>();
    auto self = cx.weak_entity();
    shell::account_control::AccountControl control{
        account.avatar(), shell::account_control::shown_name(account.name()), menu_open, panels_->anchors,
        command(self, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
            // The email is read when the click happens, not when the button is drawn, so the menu
            // gets the account's address as it is at that moment.
            shell::account_control::open_account_menu(w, menus::MenuOwner{menus::MenuOwner::Account{}}, w.panels_->anchors,
                                                      cx.read_entity(w.session_->account).email(), window, cx);
        })};
    return shell::account_control::as_target(
        ui::cached_part::draw(panels_->account_control, std::move(control), shell::account_control::foot_size(), cx));
}

}  // namespace workspace
