// The writing view: the editor with its title and header, or the recovery screen.

#include "workspace/writing_view/writing_view.h"

#include "api/uuid.h"
#include "assist/caret/caret.h"
#include "assist/writing_tools/writing_tools.h"
#include "editor/appearance.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"

namespace workspace::writing_view {

namespace {

// Carries a page from the answer found for it to either an open draft in an editor or a recovery
// screen. `open_found` shows a stored answer at once or starts a load, and both routes end in
// `show`, which picks between `open_over` and `recover`. `content_` holds the one current state,
// so code that needs the editor goes through `draft` or `draft_mut` and must accept null while the
// page loads or is being recovered. Framing and quoting are kept on the view as well as in the
// editor, so that `dress_editor` can give them to an editor made later. A load still running after
// this delay is marked slow.
constexpr auto slow_after = std::chrono::milliseconds(400);

constexpr std::string_view unreadable_problem =
    "This page could not be read safely. The original content and local drafts have been retained.";
constexpr std::string_view missing_problem =
    "The saved content for this page is unavailable. Your local drafts have been retained.";
constexpr std::string_view unloaded_problem =
    "This page could not be loaded. Retry when your connection is available. Your local drafts have been retained.";

// Does nothing when the window has no input state, so callers need not check for it.
void focus(vorn::Window& window, vorn::FocusHandle const& handle, vorn::App& app)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(handle, app);
    }
}

// True only when the service itself answered with status 404. A failure without an API error, or a
// rejection with another status such as 500, counts as not loaded, which the writer is told to
// retry.
bool refused_as_missing(connection::RequestError const& error)
{
    auto const* api_error = error.api_error();
    return api_error != nullptr && api_error->rejection() != nullptr && api_error->rejection()->status == 404;
}

}  // namespace

// Reads and weighs the page, then shows it. With a read-ahead under way its answer is awaited
// instead; a read-ahead that ends empty costs only the wait.
vorn::Task<void> loading::load_content(connection::Connection connection, local::PageBackup backup, api::pages::PageId page,
                              std::optional<runtime::OneshotReceiver<loading::ReadPage>> receiver,
                              vorn::Context<WritingView>& cx)
{
    return cx.spawn([connection = std::move(connection), backup = std::move(backup), page = std::move(page),
                     receiver = std::move(receiver)](vorn::WeakEntity<WritingView> self,
                                                     vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        std::optional<loading::Loaded> loaded;
        // A read-ahead that ends without an answer leaves `loaded` empty, and the code falls
        // through to a request of its own.
        if (receiver) {
            if (auto read = co_await std::move(*receiver)) {
                loaded = std::move(read->loaded);
            }
        }
        if (!loaded) {
            auto request = cx.update([&](vorn::App& app) {
                return connection::run(app, connection, [page](api::Client const& client, std::string const& token) {
                    return client.page_content(token, page);
                });
            });
            // The request could not even be started, so there is no view left to show a problem
            // in.
            if (!request) {
                util::log::debug(loading::target, "the page closed before it loaded: {}", request.error());
                co_return;
            }
            auto read = co_await std::move(*request);
            // Named first: a temporary inside the awaited expression would be destroyed twice by
            // this compiler.
            auto weighing = local::in_background(cx.background_executor(), [read = std::move(read), backup]() mutable {
                // The request's result goes in whether it succeeded or failed; a failure comes out
                // as one of the `Loaded` cases rather than ending the task. Weighing it against
                // the local backup runs off the main thread.
                return loading::decide(std::move(read), backup);
            });
            loaded = co_await std::move(weighing);
        }
        // Showing needs the window as well as the view, to create the editor and place the focus.
        // When either is gone the loaded content is simply dropped.
        auto shown = self.update_in(cx, [&](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
            view.show(std::move(*loaded), window, cx);
        });
        if (!shown) {
            util::log::debug(loading::target, "the page closed while it loaded");
        }
    });
}

// `shown_title_` is taken from `page_`, since `open.page` has already been moved from at that
// point. `opener_focus` is what had the focus before this view existed; `focus_untouched` later
// compares against it.
WritingView::WritingView(OpenPage open, vorn::FocusHandle focus, std::optional<vorn::FocusId> opener_focus,
                         vorn::Entity<title::PageTitle> page_title)
    : backup_(std::move(open.backup)),
      connection_(std::move(open.connection)),
      page_(std::move(open.page)),
      project_title_(std::move(open.project_title)),
      shown_title_(page_.title),
      session_(std::move(open.session)),
      focus_(std::move(focus)),
      opener_focus_(opener_focus),
      page_title_(std::move(page_title))
{
    assistant_ = std::move(open.assistant);
}

WritingView WritingView::create(OpenPage open, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // Copied before `open` is moved into the view below.
    util::SharedString const title(open.page.title);
    auto page_title = cx.new_entity<title::PageTitle>([&](vorn::Context<title::PageTitle>&) { return title::PageTitle(title); });
    // The window's focus is read here, before this view can take it, so that it names the control
    // the page was opened from.
    WritingView view(std::move(open), cx.focus_handle(), window.focused(), page_title);
    view.rename_asked_ = cx.subscribe_in(page_title, window, [](WritingView& view, vorn::Entity<title::PageTitle> const&,
                                                                title::RenameAsked const&, vorn::Window& window,
                                                                vorn::Context<WritingView>& cx) { view.start_rename(window, cx); });
    view.header_view_ = cx.new_entity<header_view::HeaderView>([&](vorn::Context<header_view::HeaderView>&) {
        // The header view keeps only a weak handle to this view, which in turn holds the header
        // view, so the two do not keep each other alive. Once this view is gone the header draws
        // an empty element.
        return header_view::HeaderView([self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
            auto band = self.update(app, [&](WritingView& shown, vorn::Context<WritingView>& scx) {
                return vorn::into_any_element(shown.header(window, scx).w_full());
            });
            return band ? std::move(*band) : vorn::into_any_element(vorn::div());
        });
    });
    // The header's word count comes and goes with the writer's appearance choice.
    view.appearance_ = cx.observe_global<editor::appearance::Appearance>([](WritingView&, vorn::Context<WritingView>& cx) { cx.notify(); });
    return view;
}

// Null unless the page is open for editing. The pointer belongs to `content_` and must not be kept
// past a change of state, such as a move to the recovery screen.
draft::Draft const* WritingView::draft() const
{
    auto const* editing = std::get_if<Editing>(&content_);
    return editing != nullptr ? editing->draft.get() : nullptr;
}

draft::Draft* WritingView::draft_mut()
{
    auto* editing = std::get_if<Editing>(&content_);
    return editing != nullptr ? editing->draft.get() : nullptr;
}

void WritingView::open_found(page_contents::Found found, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (auto* stored = std::get_if<page_contents::Stored>(&found)) {
        show(std::move(stored->read.loaded), window, cx);
        // The stored content is on screen before the fresh read starts, so the writer does not
        // wait for the service to see the page.
        if (stored->stale) {
            read_again(cx);
        }
        return;
    }
    std::optional<runtime::OneshotReceiver<loading::ReadPage>> receiver;
    // With neither a stored answer nor one under way, the receiver stays empty and `load_content`
    // sends its own request.
    if (auto* waiting = std::get_if<page_contents::Waiting>(&found)) {
        receiver.emplace(std::move(waiting->receiver));
    }
    auto load = loading::load_content(connection_, backup_, page_.id, std::move(receiver), cx);
    // The timer lives in `Loading` beside the load, so leaving that state drops it. It still
    // checks the state before marking it, because the flag belongs to `Loading` alone. A page that
    // arrives within 400 ms is never marked slow.
    auto delay = cx.spawn([](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(slow_after);
        auto alive = self.update(cx, [](WritingView& view, vorn::Context<WritingView>& cx) {
            if (auto* loading = std::get_if<Loading>(&view.content_)) {
                loading->slow = true;
                cx.notify();
            }
        });
        if (!alive) {
            util::log::debug(loading::target, "the page closed while it was read");
        }
    });
    content_ = Loading{false, std::move(load), std::move(delay)};
    cx.notify();
}

// The one place where a loaded page becomes visible, for stored answers and finished loads alike.
// Only a plain page or a draft that is ahead opens the editor; every other outcome goes to the
// recovery screen with whatever was kept.
void WritingView::show(loading::Loaded loaded, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (auto* decided = std::get_if<loading::Decided>(&loaded)) {
        std::visit(
            [&](auto& opening) {
                using O = std::decay_t<decltype(opening)>;
                if constexpr (std::is_same_v<O, recovery::Plain>) {
                    // The saved document is needed twice, as the text to edit and as the base, so
                    // it is copied before it is moved.
                    auto base = opening.saved;
                    open_over(std::move(opening.saved), std::move(base), decided->revision, window, cx);
                } else if constexpr (std::is_same_v<O, recovery::DraftAhead>) {
                    // The editor opens on the local draft while the saved document stays the base.
                    // `edited` must come after this call, which is what puts the draft into
                    // `content_`.
                    open_over(std::move(opening.draft), std::move(opening.saved), decided->revision, window, cx);
                    // The draft's content is saved on top of the revision it rests on.
                    edited(cx);
                } else if constexpr (std::is_same_v<O, recovery::Conflict>) {
                    // Neither version is chosen here: the kept copy, the draft, the saved document
                    // and its revision all go to the recovery screen, and no editor is opened.
                    recover(recovery_screen::KeptVersions{recovery_screen::Conflict{std::move(opening.kept), std::move(opening.draft)},
                                                          std::move(opening.saved), decided->revision},
                            window, cx);
                } else {
                    recover(recovery_screen::KeptVersions{recovery_screen::Unreadable{std::move(opening.kept)},
                                                          std::move(opening.saved), decided->revision},
                            window, cx);
                }
            },
            decided->opening);
    } else if (auto* unreadable = std::get_if<loading::Unreadable>(&loaded)) {
        util::log::warn(loading::target, "the page's content cannot be read here: {}", unreadable->error);
        // The raw content travels along with the kept drafts, so the recovery screen has the
        // original even though it could not be turned into a document.
        recover(recovery_screen::Unloaded{std::move(unreadable->content), std::move(unreadable->kept),
                                          util::SharedString(unreadable_problem)},
                window, cx);
    } else {
        auto& failed = std::get<loading::Failed>(loaded);
        util::log::warn(loading::target, "loading the page failed: {}", failed.error);
        // An ended session is announced to whoever listens, and the recovery screen is still
        // shown, so the kept drafts stay within reach meanwhile.
        if (failed.error.session_ended()) {
            cx.emit(WritingEvent{events::SessionEnded{}});
        }
        // A 404 says the content is unavailable; any other failure suggests a retry. No content is
        // passed on in either case, as none arrived.
        auto problem = refused_as_missing(failed.error) ? missing_problem : unloaded_problem;
        recover(recovery_screen::Unloaded{std::nullopt, std::move(failed.kept), util::SharedString(problem)}, window, cx);
    }
    cx.notify();
}

namespace {

// The checks' toolbar and panel in the page's corner; nothing while the page is framed, where the
// window shows the page alone.
std::optional<vorn::AnyView> checks_corner(draft::Draft const& open)
{
    // Checks exist only for a draft that was opened with an assistant. The framed case is handled
    // by the callers, which pass no corner at all.
    if (!open.checks) {
        return std::nullopt;
    }
    return vorn::AnyView(*open.checks);
}

}  // namespace

// Builds the editor and everything that watches it, but leaves `content_` alone; the draft becomes
// current only when `open_over` stores it. The callbacks therefore look the draft up again when
// they run instead of holding a pointer to this one.
std::unique_ptr<draft::Draft> WritingView::open_draft(document::Document document, api::pages::Revision revision,
                                                      vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto draft = std::make_unique<draft::Draft>();
    draft->editor = cx.new_entity<editor::Editor>(
        [&](vorn::Context<editor::Editor>& ecx) { return editor::Editor::create(std::move(document), window, ecx); });
    draft->edits = cx.subscribe(draft->editor, [](WritingView& view, vorn::Entity<editor::Editor> const&,
                                                  editor::EditorEvent const& event, vorn::Context<WritingView>& cx) {
        if (event == editor::EditorEvent::Edited) {
            view.edited(cx);
        }
    });
    // The starting count is taken before the watch is set up, so the watch has something to
    // compare with and reports only real changes.
    draft->words = cx.read_entity(draft->editor).blocks().words();
    draft->word_count = cx.new_entity<word_count::WordCount>([&](vorn::Context<word_count::WordCount>&) { return word_count::WordCount(draft->words); });
    draft->words_watch = cx.observe_in(draft->editor, window, [](WritingView& view, vorn::Entity<editor::Editor> const& editor,
                                                                 vorn::Window& window, vorn::Context<WritingView>& cx) {
        auto* open = view.draft_mut();
        // A notification can come from an editor that is no longer the current one; its count must
        // not overwrite that of the draft now open.
        if (open == nullptr || open->editor != editor) {
            return;
        }
        std::size_t const words = cx.read_entity(editor).blocks().words();
        // The editor notifies for more than changed words, so an equal count stops here and
        // neither the label nor the header is drawn again.
        if (open->words != words) {
            open->words = words;
            bool const shown = cx.global<editor::appearance::Appearance>().show_word_count;
            cx.update_entity(open->word_count, [&](word_count::WordCount& count, vorn::Context<word_count::WordCount>& ccx) {
                count.set_words(words, shown, ccx);
            });
            // A label of another size moves what is beside it: the band is laid out again.
            if (shown && word_count::label_size(words, window, cx) != open->word_count_size) {
                cx.update_entity(*view.header_view_, [](header_view::HeaderView& band, vorn::Context<header_view::HeaderView>& hcx) {
                    band.lay_out_again(hcx);
                });
            }
        }
    });
    // The revision the document was loaded at, which is the one the first save builds on.
    draft->autosave.base_revision = revision;
    draft->opened_at = cx.background_executor().now();
    draft->session_id = api::new_uuid();
    // Without an assistant the draft has no writing tools and no checks, and `checks_corner`
    // returns nothing. Each helper receives its own clone.
    if (assistant_) {
        assist::writing_tools::WritingTools::attach(draft->editor, assistant_->clone(), window, cx);
        assist::caret::VevuzUvorad::attach(draft->editor, assistant_->clone(), window, cx);
        draft->checks = cx.new_entity<assist::checks::Checks>([&](vorn::Context<assist::checks::Checks>& c) {
            return assist::checks::Checks::create(draft->editor, assistant_->clone(), c);
        });
        draft->checks_watch = cx.observe(*draft->checks, [](WritingView& view, vorn::Entity<assist::checks::Checks> const& checks,
                                                             vorn::Context<WritingView>& cx) {
            auto* open = view.draft_mut();
            bool const running = cx.read_entity(checks).running().has_value();
            // The view is drawn again only when the checks start or stop running, not for each
            // change within them. Checks that belong to another draft are ignored.
            if (open != nullptr && open->checks == checks && open->checks_running != running) {
                open->checks_running = running;
                cx.notify();
            }
        });
    }
    // Comes last because the editor's corner shows the checks created just above.
    dress_editor(*draft, cx);
    return draft;
}

// Gives a new editor the state this view has gathered so far. Framing or quoting set while the
// page was still loading had no editor to go to, and takes effect here.
void WritingView::dress_editor(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    // The editor draws the title at the top of its column.
    bool const framed = framing_ == Framing::Framed;
    auto const quoting = quoting_;
    auto const corner = framed ? std::optional<vorn::AnyView>{} : checks_corner(open);
    cx.update_entity(open.editor, [&](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
        editor.set_header(vorn::AnyView(page_title_));
        editor.set_corner(corner);
        editor.set_framing(framed);
        editor.set_quoting(quoting);
        ecx.notify();
    });
}

// The choice is remembered even with no editor open, for `dress_editor` to apply later.
void WritingView::set_framing(Framing framing, vorn::Context<WritingView>& cx)
{
    framing_ = framing;
    if (auto const* open = draft()) {
        bool const framed = framing == Framing::Framed;
        auto const corner = framed ? std::optional<vorn::AnyView>{} : checks_corner(*open);
        cx.update_entity(open->editor, [&](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
            // Corner and framing change together and only on a real change, so repeating the
            // current framing does not redraw the editor.
            if (editor.framing() != framed) {
                editor.set_framing(framed);
                editor.set_corner(corner);
                ecx.notify();
            }
        });
    }
    cx.notify();
}

// Kept on the view as well, so an editor opened later starts with the same page number or with
// none.
void WritingView::set_quoting(std::optional<std::uint32_t> page_number, vorn::Context<WritingView>& cx)
{
    quoting_ = page_number;
    if (auto const* open = draft()) {
        cx.update_entity(open->editor, [page_number](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
            editor.set_quoting(page_number);
            ecx.notify();
        });
    }
    cx.notify();
}

void WritingView::set_side_panel(SidePanel panel, vorn::Context<WritingView>& cx)
{
    side_panel_ = panel;
    cx.notify();
}

void WritingView::set_options_open(bool open, vorn::Context<WritingView>& cx)
{
    options_open_ = open;
    cx.notify();
}

// Takes the titles as the project's list has them. The page's title is accepted only while it is
// merely shown: during a rename or its save, a list still carrying the old title would otherwise
// overwrite the new one on screen.
void WritingView::set_listed_titles(util::SharedString project_title, std::optional<util::SharedString> page_title,
                                    vorn::Context<WritingView>& cx)
{
    // Compared before the move below, which leaves the argument without its value.
    bool changed = project_title != project_title_;
    project_title_ = std::move(project_title);
    if (page_title && *page_title != shown_title_ && std::holds_alternative<title::Showing>(title_)) {
        shown_title_ = std::move(*page_title);
        show_title(cx);
        changed = true;
    }
    if (changed) {
        cx.notify();
    }
}

void WritingView::set_warnings(std::vector<util::SharedString> warnings, vorn::Context<WritingView>& cx)
{
    warnings_ = std::move(warnings);
    cx.notify();
}

void WritingView::set_passage_moved(bool moved, vorn::Context<WritingView>& cx)
{
    passage_moved_ = moved;
    cx.notify();
}

void WritingView::set_beside(std::optional<vorn::AnyView> beside, vorn::Context<WritingView>& cx)
{
    beside_ = std::move(beside);
    cx.notify();
}

void WritingView::set_transfer_banner(std::optional<vorn::AnyView> banner, vorn::Context<WritingView>& cx)
{
    transfer_banner_ = std::move(banner);
    cx.notify();
}

// With no editor open the request is dropped, not remembered, so a caller that wants a passage
// shown has to wait until the page has opened.
void WritingView::reveal_passage(document::Position from, document::Position to, vorn::Context<WritingView>& cx)
{
    if (auto const* open = draft()) {
        cx.update_entity(open->editor, [from, to](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
            editor.select_text(from, to, ecx);
        });
    }
}

// Applies a proposed change to the open page and returns a receiver for the report of the save
// that carries it. Each refusal returns before `save_reporting` is reached, so a refused proposal
// starts no save here.
std::expected<runtime::OneshotReceiver<draft::SaveReport>, proposal::ProposalRefused> WritingView::accept_proposal(
    proposal::Proposal const& accepted, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto const* open = draft();
    if (open == nullptr) {
        // With no document to look in, a proposal that has a proof is reported as having lost its
        // target, and one without as lacking proof.
        return std::unexpected(accepted.proof ? proposal::ProposalRefused::TargetMoved : proposal::ProposalRefused::NoProof);
    }
    // The range is worked out against the document as it is now, so edits made since the proposal
    // was written are taken into account, or lead to a refusal.
    auto const range = proposal::placed(accepted, page_.id, cx.read_entity(open->editor).document());
    if (!range) {
        return std::unexpected(range.error());
    }
    bool const applied = cx.update_entity(open->editor, [&](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) {
        return editor.apply_proposal(range->from, range->to, accepted.proposed_text, window, ecx);
    });
    // The editor reports whether it applied the text. Without an edit there is nothing for a save
    // to carry.
    if (!applied) {
        return std::unexpected(proposal::ProposalRefused::NoChange);
    }
    // The edit reached `edited` through the editor's event, so the report travels with its save.
    return save_reporting(accepted.proof, cx);
}

// Makes a draft current in a fixed order: build it, join the room, place the focus, store it, then
// announce it. `current` is what the writer edits and `base` the saved document at `revision`; the
// two are equal for a plain page and differ when a local draft is ahead.
void WritingView::open_over(document::Document current, document::Document base, api::pages::Revision revision,
                            vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto draft = open_draft(std::move(current), revision, window, cx);
    // Only a page opened with a session joins a room. The room is given the saved base, not the
    // text being edited.
    if (session_) {
        join_room(*draft, std::move(base), revision, cx);
    }
    if (focus_untouched(window)) {
        focus(window, cx.read_entity(draft->editor).focus_handle(), cx);
    }
    // Stored before the events go out, so that a listener asking for the draft finds it.
    content_ = Editing{std::move(draft)};
    cx.emit(WritingEvent{events::Opened{}});
    cx.emit(WritingEvent{events::Changed{}});
    // The flag is cleared as it is read, so a pending reset runs once and not again for the next
    // draft opened. It has to wait until here, when there is an open draft to reset.
    if (std::exchange(reset_pending_, false)) {
        reset_to_blank(window, cx);
    }
    cx.notify();
}

// Replaces whatever was shown, including an open draft, with the recovery screen. Focus goes to
// the view's own handle, as there is no editor to take it, and only if the writer has not moved it
// elsewhere.
void WritingView::recover(recovery_screen::Retained retained, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (focus_untouched(window)) {
        focus(window, focus_, cx);
    }
    content_ = Recovery{std::make_unique<recovery_screen::RecoveryScreen>(recovery_screen::RecoveryScreen{std::move(retained)})};
    // Dropped without touching an editor: there is none on the recovery screen.
    find_bar_.reset();
}

// Falls back to the view's own handle while the page is loading or on the recovery screen.
void WritingView::focus_editor(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (auto const* open = draft()) {
        focus(window, cx.read_entity(open->editor).focus_handle(), cx);
    } else {
        focus(window, focus_, cx);
    }
}

// Tells whether the page may take the focus on opening. It may when nothing is focused, when this
// view is, or when the focus is still on the control that opened the page. If the writer has
// meanwhile clicked into another field, the answer is no and their typing is not interrupted.
bool WritingView::focus_untouched(vorn::Window& window) const
{
    auto const focused = window.focused();
    if (!focused || *focused == focus_.id() || (opener_focus_ && *focused == *opener_focus_)) {
        return true;
    }
    // An editor shown here already took the focus the writer left it in; anything else focused
    // was chosen by the writer.
    return false;
}

}  // namespace workspace::writing_view
