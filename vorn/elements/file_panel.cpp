// How the framework's own file panel looks and answers keys.

#include "vorn/elements/file_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/elements/text.h"
#include "vorn/window/prompts.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

using util::SharedString;

// The panel's colours in the window's appearance; the framework has no theme of its own.
struct Colours {
    // Both lists in `of` fill these eight by position, surface first and focus last. They are all
    // Hsla, so a colour added or moved here without the same change in both lists still compiles
    // and paints the wrong part.
    Hsla surface, text, muted, border, chosen, field, dim, focus;
    static Colours of(WindowAppearance appearance)
    {
        // Two of the appearances count as dark; whatever else the window reports gets the light
        // list.
        bool const dark = appearance == WindowAppearance::Dark || appearance == WindowAppearance::VibrantDark;
        if (dark) {
            return {hsla(0, 0, 0.16f, 1), hsla(0, 0, 0.92f, 1), hsla(0, 0, 0.62f, 1), hsla(0, 0, 0.30f, 1),
                    hsla(0.58f, 0.45f, 0.32f, 1), hsla(0, 0, 0.11f, 1), black().alpha(0.45f), hsla(0.58f, 0.80f, 0.65f, 1)};
        }
        return {white(), hsla(0, 0, 0.10f, 1), hsla(0, 0, 0.42f, 1), hsla(0, 0, 0.80f, 1),
                hsla(0.58f, 0.70f, 0.88f, 1), hsla(0, 0, 0.97f, 1), black().alpha(0.2f), hsla(0.58f, 0.80f, 0.45f, 1)};
    }
};

// Whether a key press puts text into a field. Shift is not tested, since it only changes which
// character arrives, while Control, Alt and the platform key make the press a command.
bool plain_text(Keystroke const& keystroke)
{
    Modifiers const& held = keystroke.modifiers;
    // The cast matters where char is signed: "é" starts with the byte 0xC3, which would read as
    // -61 there and fail the test against 0x20. The two bounds keep out control characters, such
    // as the 0x0d of a carriage return and the 0x7f of delete.
    return keystroke.key_text && !keystroke.key_text->empty() && !held.control && !held.alt && !held.platform &&
           static_cast<unsigned char>(keystroke.key_text->front()) >= 0x20 && keystroke.key_text->front() != 0x7f;
}

// A new handle that Tab stops at. The panel's own `focus_` is made without this, as it only marks
// the area the controls lie in.
FocusHandle tab_stop(App& app)
{
    FocusHandle handle = app.focus_handle();
    handle.set_tab_stop(true);
    return handle;
}

// True for the very control that has the focus; a control merely inside or around it does not
// count.
bool focused(Window& window, FocusHandle const& handle) { return window.focused() == handle.id(); }

// Does nothing in a window that has no input or has focus switched off, so callers need not check
// first.
void focus(Window& window, FocusHandle const& handle, App& app)
{
    if (WindowInput* input = window.input(); input && window.focus_enabled()) {
        input->focus(handle, app);
    }
}

}  // namespace

// Seven tab stops, filled in by position, for the seven controls used below: path, name, entries,
// cancel, confirm, keep and replace. They are made once and kept, so a control holds its focus
// from one drawing to the next.
FilePanel::FilePanel(FilePanelModel model, App& app)
    : model_(std::move(model)),
      focus_(app.focus_handle()),
      controls_{tab_stop(app), tab_stop(app), tab_stop(app), tab_stop(app), tab_stop(app), tab_stop(app), tab_stop(app)}
{
}

// The text field the model is working on, which is where the focus goes when the panel opens and
// where `follow_model` moves it when a confirmation changes the field.
FocusHandle FilePanel::first_control() const
{
    return model_.field() == FilePanelModel::Field::Name ? controls_.name : controls_.path;
}

// Answers one key press and tells whether the panel used it; the caller stops the event only then.
// The order of the branches is the rule here: Tab and Escape come first, then an open question,
// then a focused button, and text comes last.
bool FilePanel::key(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx)
{
    std::string const& key = keystroke.key;
    Modifiers const& held = keystroke.modifiers;
    bool const bare = !held.any();
    bool handled = true;
    // Shift is left out of the test because it picks the direction. With Control, Alt or the
    // platform key held, Tab matches no branch below either and comes back as not handled.
    if (key == "tab" && !held.control && !held.alt && !held.platform) {
        // Where no key binding moved the focus first: round the panel's own controls.
        if (WindowInput* input = window.input()) {
            held.shift ? input->focus_prev_within(focus_.id(), cx) : input->focus_next_within(focus_.id(), cx);
        }
    } else if (bare && key == "escape") {
        // Escape steps back one level: with the question open it only refuses the replacement and
        // the panel stays, and without one it cancels the whole panel.
        model_.replacing() ? answer_question(false, window, cx) : cancel(cx);
    } else if (model_.replacing()) {
        // While the question is open nothing but its buttons may react. Any other key ends here as
        // not handled, so typing cannot change the name the question is about.
        handled = pressing(keystroke, window, cx);
    } else if (pressing(keystroke, window, cx)) {
    } else if (bare && key == "enter") {
        // Reached when Return was not on a button, since the empty branch above has already taken
        // that press. On a field or on the list, Return confirms the panel.
        confirm(window, cx);
    } else if (bare && (key == "up" || key == "down")) {
        // The arrows move the selection wherever the focus is, so an entry can be picked without
        // leaving the text field. The list scrolls only if an entry is selected afterwards.
        model_.move(key == "up" ? -1 : 1);
        if (model_.selected()) {
            scroll_.scroll_to_item(*model_.selected());
        }
    } else {
        // Text comes after `pressing` because Space means two things: on the Cancel button it
        // presses, in the name field it types a space.
        handled = typing(keystroke, window, cx);
    }
    cx.notify();
    return handled;
}

// Lets bare Return and Space press the focused button. False means that the key was another one or
// that the focus is on no button, and `key` then goes on to its other meanings.
bool FilePanel::pressing(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx)
{
    if (keystroke.modifiers.any() || (keystroke.key != "enter" && keystroke.key != "space")) {
        return false;
    }
    if (focused(window, controls_.keep) || focused(window, controls_.replace)) {
        // One call serves both buttons of the question: the answer is true if Replace has the
        // focus and false if it is on keep.
        answer_question(focused(window, controls_.replace), window, cx);
    } else if (focused(window, controls_.cancel)) {
        cancel(cx);
    } else if (focused(window, controls_.confirm)) {
        confirm(window, cx);
    } else {
        return false;
    }
    return true;
}

// Adds the key's text to a field or erases from it, and returns false for a key that does neither,
// such as F5 or Control-C.
bool FilePanel::typing(Keystroke const& keystroke, Window& window, Context<FilePanel>& cx)
{
    bool const erase = !keystroke.modifiers.any() && keystroke.key == "backspace";
    if (!erase && !plain_text(keystroke)) {
        return false;
    }
    // Typed on the list or a button, the text goes into the field it is for, which takes the focus
    // so that a reader says it as that field's.
    FocusHandle const& field = model_.field() == FilePanelModel::Field::Name ? controls_.name : controls_.path;
    // The model edits one field at a time, so it must learn which one before the edit below. A
    // focused field becomes the model's field; with the focus anywhere else the model's field
    // stays and takes the focus instead.
    if (focused(window, controls_.path)) {
        model_.set_field(FilePanelModel::Field::Path);
    } else if (focused(window, controls_.name)) {
        model_.set_field(FilePanelModel::Field::Name);
    } else {
        focus(window, field, cx);
    }
    // `key_text` is set whenever it is read here: a press that does not erase has passed
    // `plain_text`, which requires it.
    erase ? model_.erase() : model_.type(*keystroke.key_text);
    return true;
}

// Return, the confirm button and a second click on an entry all come here.
void FilePanel::confirm(Window& window, Context<FilePanel>& cx)
{
    // Tab or a click can move the focus without telling the model, so the model is told which
    // field is meant before it confirms. From the list or a button it keeps the field it had.
    if (focused(window, controls_.path)) {
        model_.set_field(FilePanelModel::Field::Path);
    } else if (focused(window, controls_.name)) {
        model_.set_field(FilePanelModel::Field::Name);
    }
    // The model may give no answer yet, for instance when it has to ask about replacing a file.
    // The panel then stays open, and `follow_model` puts the focus where the new state needs it.
    answered(model_.confirm(), cx);
    follow_model(window, cx);
    cx.notify();
}

// Brings the focus in line with the model after a confirmation.
void FilePanel::follow_model(Window& window, Context<FilePanel>& cx)
{
    // Once the panel has answered, the focus goes back to whatever held it before the panel
    // opened, so it must not be moved here again.
    if (done_) {
        return;
    }
    if (model_.replacing()) {
        // The question opens on the button that keeps the file, so pressing Return twice in a row
        // refuses the replacement instead of overwriting.
        focus(window, controls_.keep, cx);
    } else if (focused(window, controls_.path) || focused(window, controls_.name)) {
        // Only a focus already in a text field moves to the model's current one. Someone working
        // in the list stays there.
        focus(window, first_control(), cx);
    }
}

// Settles the replace question, from a key or a click. Agreeing may finish the panel; if it does
// not, the panel goes on.
void FilePanel::answer_question(bool replace, Window& window, Context<FilePanel>& cx)
{
    answered(model_.replace(replace), cx);
    // The question's buttons are drawn only while it is open, so the focus cannot stay on them and
    // goes to the name, where another one can be typed.
    if (!done_) {
        focus(window, controls_.name, cx);
    }
    cx.notify();
}

// There are two levels of empty here. An empty `Answer` is a finished panel with nothing chosen,
// while `answered` given no `Answer` at all means the panel is still open.
void FilePanel::cancel(Context<FilePanel>& cx) { answered(FilePanelModel::Answer{}, cx); }

void FilePanel::answered(std::optional<FilePanelModel::Answer> answer, Context<FilePanel>& cx)
{
    // `done_` lets one answer out and drops later ones, such as a second click on Cancel before
    // the panel is taken down.
    if (answer && !done_) {
        done_ = true;
        cx.emit(FilePanelAnswered{std::move(*answer)});
    }
    cx.notify();
}

// Draws a button without its action: the caller adds `on_click` to the result, and Return and
// Space reach it through `pressing`. The two must be kept doing the same.
Div FilePanel::render_button(FocusHandle const& handle, ElementId id, SharedString label, bool primary, Window& window)
{
    Colours const colours = Colours::of(window.appearance());
    // The focus decides the border first, so a focused primary button shows the focus colour and
    // not its primary one.
    bool const keys = focused(window, handle);
    return div()
        .id(std::move(id))
        .role(A11yRole::Button)
        .aria_label(label)
        .track_focus(handle)
        .p_x(px(14))
        .p_y(px(5))
        .border_1()
        .border_color(keys ? colours.focus : primary ? colours.text : colours.border)
        .rounded(px(5))
        .cursor_pointer()
        .child(label);
}

Div FilePanel::render_field(FocusHandle const& handle, FilePanelModel::Field which, Window& window, Context<FilePanel>&)
{
    Colours const colours = Colours::of(window.appearance());
    bool const path = which == FilePanelModel::Field::Path;
    // When saving, the name has a field of its own and this one holds just the folder; when
    // opening, it takes the whole path.
    SharedString const label = path ? SharedString::from_static(model_.saving() ? "Folder" : "Path") : SharedString::from_static("Name");
    std::string const& text = path ? model_.path_text() : model_.name_text();
    bool const keys = focused(window, handle);
    // The caret stands where typing goes: at the end of the focused field.
    SharedString const shown(keys ? text + "|" : text);
    // The caret at the end, in characters as a reader counts them.
    std::size_t const end = static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // A reader gets the bare text as the value, without the drawn caret. `end` skips UTF-8
    // continuation bytes: "né" is the three bytes 6E C3 A9, A9 is skipped, and the caret stands at
    // 2. Start and end are equal, so nothing is selected.
    return div()
        .flex()
        .flex_row()
        .items_center()
        .gap(px(8))
        .child(div().w(px(56)).flex_none().text_color(colours.muted).child(label))
        .child(div()
                   .id(path ? "file-panel-path" : "file-panel-name")
                   .role(A11yRole::TextInput)
                   .aria_label(label)
                   .aria_value(SharedString(text))
                   .aria([&](AriaProperties& aria) { aria.text_selection = A11yTextSelection{end, end}; })
                   .track_focus(handle)
                   .flex_1()
                   .p_x(px(8))
                   .p_y(px(4))
                   .bg(colours.field)
                   .border_1()
                   .border_color(keys ? colours.text : colours.border)
                   .rounded(px(4))
                   .truncate()
                   .child(shown));
}

Div FilePanel::render_entries(Window& window, Context<FilePanel>& cx)
{
    Colours const colours = Colours::of(window.appearance());
    bool const keys = focused(window, controls_.entries);
    Div list = div()
                   .id("file-panel-entries")
                   .role(A11yRole::ListBox)
                   .aria_label(SharedString(model_.folder().string()))
                   .track_focus(controls_.entries)
                   .track_scroll(scroll_)
                   .overflow_y_scroll()
                   .flex()
                   .flex_col()
                   .h(px(260))
                   .border_1()
                   .border_color(keys ? colours.focus : colours.border)
                   .rounded(px(4));
    auto const& entries = model_.entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        FolderEntry const& entry = entries[index];
        // With nothing selected this is false for each row, as an empty optional equals no index.
        bool const chosen = model_.selected() == index;
        SharedString const label(entry.name);
        Div row = div().id(ElementId(std::uint64_t(index)));
        if (chosen) {
            // The chosen entry is the one a reader says as the list's current item.
            row = std::move(row).bg(colours.chosen).a11y_active_descendant();
        }
        list = std::move(list).child(
            std::move(row)
                .role(A11yRole::ListBoxOption)
                .aria_label(label)
                .aria([&](AriaProperties& aria) {
                    aria.selected = chosen;
                    // Positions count from one: the first of five entries is index 0 here and is
                    // announced as 1 of 5.
                    aria.position_in_set = index + 1;
                    aria.size_of_set = entries.size();
                    aria.description = entry.folder ? SharedString::from_static("Folder") : SharedString::from_static("File");
                })
                .flex()
                .flex_row()
                .gap(px(6))
                .p_x(px(8))
                .p_y(px(3))
                .cursor_pointer()
                .child(div().w(px(14)).text_color(colours.muted).child(SharedString::from_static(entry.folder ? "▸" : " ")))
                .child(label)
                .on_click(cx.listener<ClickEvent>([index](FilePanel& panel, ClickEvent const& click, Window& window, Context<FilePanel>& cx) {
                    // The first click of a double click already selects the entry, so the second
                    // confirms the one under the pointer.
                    panel.model_.select(index);
                    // The list takes the focus before `confirm` runs, because `confirm` looks at
                    // it: a focus left in a text field would make that field the one confirmed.
                    focus(window, panel.controls_.entries, cx);
                    // A second click goes into the folder or takes the file, as Return would.
                    if (click.click_count() >= 2) {
                        panel.confirm(window, cx);
                    }
                    cx.notify();
                })));
    }
    return list;
}

// Must be called only while the model has a file to replace, as its path is read without a check;
// `render` sees to that.
Div FilePanel::render_question(Window& window, Context<FilePanel>& cx)
{
    SharedString const question(fmt::format("“{}” already exists. Do you want to replace it?",
                                            model_.replacing()->filename().string()));
    // Makes the click listener for either button, with the answer fixed in it: false for keep,
    // true for replace. Both end in `answer_question`, as the keys do.
    auto answer = [&](bool yes) {
        return cx.listener<ClickEvent>([yes](FilePanel& panel, ClickEvent const&, Window& window, Context<FilePanel>& cx) {
            panel.answer_question(yes, window, cx);
        });
    };
    return div()
        .id("file-panel-replace")
        .role(A11yRole::AlertDialog)
        .aria_label(question)
        .flex()
        .flex_col()
        .gap(px(8))
        .child(question)
        .child(div()
                   .flex()
                   .flex_row()
                   .justify_end()
                   .gap(px(8))
                   .child(render_button(controls_.keep, "file-panel-keep", "Cancel", false, window).on_click(answer(false)))
                   .child(render_button(controls_.replace, "file-panel-replace-it", "Replace", true, window).on_click(answer(true))));
}

Div FilePanel::render(Window& window, Context<FilePanel>& cx)
{
    Colours const colours = Colours::of(window.appearance());
    bool const saving = model_.saving();
    // Also the dialog's accessible name and, when opening, the label of the confirm button, so a
    // prompt given in the options changes all three.
    SharedString const title = saving ? SharedString::from_static("Save")
                                      : (model_.options().prompt ? *model_.options().prompt : SharedString::from_static("Open"));
    Div panel = div()
                    .flex()
                    .flex_col()
                    .gap(px(10))
                    .p(px(16))
                    .w(px(560))
                    .bg(colours.surface)
                    .text_color(colours.text)
                    .border_1()
                    .border_color(colours.border)
                    .rounded(px(8))
                    .child(div().text_size(px(15)).child(title));
    // The question takes the place of the fields, the list and the buttons, so none of them can be
    // clicked while it waits.
    if (model_.replacing()) {
        panel = std::move(panel).child(render_question(window, cx));
    } else {
        panel = std::move(panel).child(render_field(controls_.path, FilePanelModel::Field::Path, window, cx));
        if (saving) {
            panel = std::move(panel).child(render_field(controls_.name, FilePanelModel::Field::Name, window, cx));
        }
        panel = std::move(panel).child(render_entries(window, cx));
        if (model_.problem()) {
            // Marked live below, so a reader says the problem when it appears although the focus
            // does not move to it.
            SharedString const problem(*model_.problem());
            panel = std::move(panel).child(div()
                                               .id("file-panel-problem")
                                               .role(A11yRole::Label)
                                               .aria_label(problem)
                                               .aria([](AriaProperties& aria) { aria.live = true; })
                                               .text_color(colours.muted)
                                               .child(problem));
        }
        panel = std::move(panel).child(
            div()
                .flex()
                .flex_row()
                .justify_end()
                .gap(px(8))
                .child(render_button(controls_.cancel, "file-panel-cancel", "Cancel", false, window)
                           .on_click(cx.listener<ClickEvent>(
                               [](FilePanel& panel, ClickEvent const&, Window&, Context<FilePanel>& cx) { panel.cancel(cx); })))
                .child(render_button(controls_.confirm, "file-panel-confirm", saving ? SharedString::from_static("Save") : title, true, window)
                           .on_click(cx.listener<ClickEvent>(
                               [](FilePanel& panel, ClickEvent const&, Window& window, Context<FilePanel>& cx) { panel.confirm(window, cx); }))));
    }
    // Over the whole window and blocking the pointer, as the framework's prompt is: the content
    // waits for the answer, and the focus stays among the panel's controls.
    return div()
        .id("file-panel")
        .role(A11yRole::Dialog)
        .aria_label(title)
        .track_focus(focus_)
        .holds_focus()
        .occlude()
        .size_full()
        .flex()
        .items_center()
        .justify_center()
        .bg(colours.dim)
        .on_key_down([self = cx.weak_entity()](KeyDownEvent const& event, Window& window, App& app) {
            (void)self.update(app, [&](FilePanel& panel, Context<FilePanel>& cx) {
                // Keys the panel has no use for travel on. The panel is held weakly by this
                // handler, so a press that comes after it has gone does nothing.
                if (panel.key(event.keystroke, window, cx)) {
                    app.stop_propagation();
                }
            });
        })
        .child(std::move(panel));
}

// Opens the panel in the window and calls `answered` when it is done, with an empty answer if it
// was cancelled. It returns at once, without waiting for the answer.
void show_file_panel(FilePanelModel model, Window& window, App& app,
                     std::move_only_function<void(FilePanelModel::Answer)> answered)
{
    Entity<FilePanel> view = app.new_entity<FilePanel>([&](Context<FilePanel>& cx) { return FilePanel(std::move(model), cx); });
    FocusHandle const first = app.read_entity(view).first_control();
    // Noted before the panel takes the focus at the end of this function; read any later, it would
    // name the panel's own control.
    std::optional<FocusHandle> previous = window.input() ? window.input()->focused(app) : std::nullopt;
    app.subscribe<FilePanelAnswered>(view, [answered = std::move(answered), previous, id = view.entity_id(), handle = window.handle()](
                                               Entity<FilePanel> const&, FilePanelAnswered const& event, App& app) mutable {
        // The answer goes out first and does not depend on the window, so it arrives even if the
        // window has closed. The captured ids, not references, make the later lookup possible.
        answered(event.answer);
        // A window closed meanwhile has no panel to take down and no focus to give back.
        (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
            // The prompt is closed by the view's id, and only then does the focus return to the
            // control that had it.
            window.close_prompt(id);
            if (previous && window.focus_enabled() && window.input()) {
                window.input()->focus(*previous, app);
            }
        });
    }).detach();
    // The panel stands in the window's prompt slot: above everything, holding the pointer.
    (void)window.build_custom_prompt(
        [&](PromptLevel, SharedString const&, std::optional<SharedString> const&, std::span<PromptButton const>, PromptHandle,
            Window&, App&) { return PromptViewHandle{AnyView(view)}; },
        PromptLevel::Info, SharedString::from_static("Files"), std::nullopt, {}, app);
    // Comes after the panel is in its slot. The prompt's own answer list is empty and its handle
    // unused: the panel answers through `FilePanelAnswered` instead.
    focus(window, first, app);
}

namespace {

// The window a fallback panel is drawn in: the active one, else the first.
std::optional<AnyWindowHandle> panel_window(App& app)
{
    if (auto active = app.platform().active_window()) {
        return *active;
    }
    auto windows = app.windows();
    if (windows.empty()) {
        return std::nullopt;
    }
    return windows.front();
}

// Shows the panel for one request and sends its result as the type the requester expects, which
// `convert` makes from the panel's answer. Without a window to draw in, the request gets an error.
template <typename T>
void show_or_fail(App& app, FilePanelModel model, OneshotSender<util::Result<T>> sender,
                  std::move_only_function<T(FilePanelModel::Answer)> convert)
{
    auto window = panel_window(app);
    // The sender can only be moved, yet both the panel's callback and the failure below may need
    // it, so they share it. Whichever sends first takes it out and leaves the optional empty,
    // which keeps a second send from happening.
    auto sent = std::make_shared<std::optional<OneshotSender<util::Result<T>>>>(std::move(sender));
    bool shown = false;
    if (window) {
        // No value comes back if the window could not be updated, and `shown` then stays false
        // even though a window was found.
        shown = app.update_window_id<Window>(window->window_id(), [&](Window& window, App& app) {
                       show_file_panel(std::move(model), window, app, [sent, convert = std::move(convert)](FilePanelModel::Answer answer) mutable {
                           if (*sent) {
                               std::exchange(*sent, std::nullopt)->send(convert(std::move(answer)));
                           }
                       });
                   }).has_value();
    }
    // A cancelled panel does not come here: it was shown, and its empty answer is sent as a
    // success.
    if (!shown && *sent) {
        std::exchange(*sent, std::nullopt)->send(std::unexpected(util::Error("no window to show the file panel in")));
    }
}

}  // namespace

FallbackFilePanels fallback_file_panels(App& app)
{
    // Held weakly, so that the two functions, wherever they are stored, do not keep the
    // application alive.
    std::weak_ptr<AppCell> weak = app.self_handle();
    FallbackFilePanels panels;
    panels.open = [weak](OpenPanelOptions options, OneshotSender<util::Result<std::optional<std::vector<std::filesystem::path>>>> sender) {
        auto cell = weak.lock();
        if (!cell) {
            // With the application gone there is nothing to draw in, and the sender is dropped
            // without a result.
            return;
        }
        auto app = cell->borrow_mut();
        // Opening passes the model's answer on as it is, so several chosen paths all reach the
        // requester.
        show_or_fail<std::optional<std::vector<std::filesystem::path>>>(
            *app, FilePanelModel(std::filesystem::path(), std::move(options)), std::move(sender),
            [](FilePanelModel::Answer answer) { return answer; });
    };
    panels.save = [weak](std::filesystem::path folder, std::optional<std::string> name,
                         OneshotSender<util::Result<std::optional<std::filesystem::path>>> sender) {
        auto cell = weak.lock();
        if (!cell) {
            return;
        }
        auto app = cell->borrow_mut();
        show_or_fail<std::optional<std::filesystem::path>>(
            *app, FilePanelModel(std::move(folder), std::move(name)), std::move(sender),
            [](FilePanelModel::Answer answer) -> std::optional<std::filesystem::path> {
                // A save has one target, so the list becomes a single path: a cancelled panel or
                // an empty list gives none, and a list holding "notes.txt" gives that path.
                if (!answer || answer->empty()) {
                    return std::nullopt;
                }
                return answer->front();
            });
    };
    return panels;
}

}  // namespace vorn
