// How the framework's own file panel looks and answers keys.

#include "vorn/elements/file_panel.h"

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
    Hsla surface, text, muted, border, chosen, field, dim;
    static Colours of(WindowAppearance appearance)
    {
        bool const dark = appearance == WindowAppearance::Dark || appearance == WindowAppearance::VibrantDark;
        if (dark) {
            return {hsla(0, 0, 0.16f, 1), hsla(0, 0, 0.92f, 1), hsla(0, 0, 0.62f, 1), hsla(0, 0, 0.30f, 1),
                    hsla(0.58f, 0.45f, 0.32f, 1), hsla(0, 0, 0.11f, 1), black().alpha(0.45f)};
        }
        return {white(), hsla(0, 0, 0.10f, 1), hsla(0, 0, 0.42f, 1), hsla(0, 0, 0.80f, 1),
                hsla(0.58f, 0.70f, 0.88f, 1), hsla(0, 0, 0.97f, 1), black().alpha(0.2f)};
    }
};

Div button(ElementId id, SharedString label, bool primary, Colours const& colours)
{
    return div()
        .id(std::move(id))
        .role(A11yRole::Button)
        .aria_label(label)
        .p_x(px(14))
        .p_y(px(5))
        .border_1()
        .border_color(primary ? colours.text : colours.border)
        .rounded(px(5))
        .cursor_pointer()
        .child(label);
}

Div field(ElementId id, SharedString label, std::string const& text, bool keys, Colours const& colours)
{
    // The caret stands where typing goes: at the end of the field that has the keys.
    SharedString shown(keys ? text + "|" : text);
    return div()
        .flex()
        .flex_row()
        .items_center()
        .gap(px(8))
        .child(div().w(px(56)).flex_none().text_color(colours.muted).child(label))
        .child(div()
                   .id(std::move(id))
                   .role(A11yRole::TextInput)
                   .aria_label(label)
                   .aria_value(SharedString(text))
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

bool plain_text(Keystroke const& keystroke)
{
    Modifiers const& held = keystroke.modifiers;
    return keystroke.key_text && !keystroke.key_text->empty() && !held.control && !held.alt && !held.platform &&
           static_cast<unsigned char>(keystroke.key_text->front()) >= 0x20 && keystroke.key_text->front() != 0x7f;
}

}  // namespace

bool FilePanel::key(Keystroke const& keystroke, Context<FilePanel>& cx)
{
    std::string const& key = keystroke.key;
    bool const bare = !keystroke.modifiers.any();
    if (model_.replacing()) {
        if (bare && (key == "enter" || key == "escape")) {
            answered(model_.replace(key == "enter"), cx);
            return true;
        }
        return false;
    }
    if (bare && key == "escape") {
        cancel(cx);
    } else if (bare && key == "enter") {
        confirm(cx);
    } else if (bare && (key == "up" || key == "down")) {
        model_.move(key == "up" ? -1 : 1);
        if (model_.selected()) {
            scroll_.scroll_to_item(*model_.selected());
        }
    } else if (key == "tab" && !keystroke.modifiers.control && !keystroke.modifiers.alt) {
        model_.next_field();
    } else if (bare && key == "backspace") {
        model_.erase();
    } else if (plain_text(keystroke)) {
        model_.type(*keystroke.key_text);
    } else {
        return false;
    }
    cx.notify();
    return true;
}

void FilePanel::confirm(Context<FilePanel>& cx)
{
    answered(model_.confirm(), cx);
    cx.notify();
}

void FilePanel::cancel(Context<FilePanel>& cx) { answered(FilePanelModel::Answer{}, cx); }

void FilePanel::answered(std::optional<FilePanelModel::Answer> answer, Context<FilePanel>& cx)
{
    if (answer && !done_) {
        done_ = true;
        cx.emit(FilePanelAnswered{std::move(*answer)});
    }
    cx.notify();
}

Div FilePanel::render_entries(Window& window, Context<FilePanel>& cx)
{
    Colours const colours = Colours::of(window.appearance());
    Div list = div()
                   .id("file-panel-entries")
                   .role(A11yRole::ListBox)
                   .aria_label(SharedString(model_.folder().string()))
                   .track_scroll(scroll_)
                   .overflow_y_scroll()
                   .flex()
                   .flex_col()
                   .h(px(260))
                   .border_1()
                   .border_color(colours.border)
                   .rounded(px(4));
    auto const& entries = model_.entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        FolderEntry const& entry = entries[index];
        bool const chosen = model_.selected() == index;
        SharedString const label(entry.name);
        Div row = div().id(ElementId(std::uint64_t(index)));
        if (chosen) {
            row = std::move(row).bg(colours.chosen);
        }
        list = std::move(list).child(
            std::move(row)
                .role(A11yRole::ListBoxOption)
                .aria_label(label)
                .aria([&](AriaProperties& aria) {
                    aria.selected = chosen;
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
                .on_click(cx.listener<ClickEvent>([index](FilePanel& panel, ClickEvent const& click, Window&, Context<FilePanel>& cx) {
                    panel.model_.select(index);
                    // A second click goes into the folder or takes the file, as Return would.
                    if (click.click_count() >= 2) {
                        panel.confirm(cx);
                    }
                    cx.notify();
                })));
    }
    return list;
}

Div FilePanel::render_question(WindowAppearance appearance, Context<FilePanel>& cx)
{
    SharedString const question(fmt::format("“{}” already exists. Do you want to replace it?",
                                            model_.replacing()->filename().string()));
    auto answer = [&](bool yes) {
        return cx.listener<ClickEvent>([yes](FilePanel& panel, ClickEvent const&, Window&, Context<FilePanel>& cx) {
            panel.answered(panel.model_.replace(yes), cx);
        });
    };
    Colours const colours = Colours::of(appearance);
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
                   .child(button("file-panel-keep", "Cancel", false, colours).on_click(answer(false)))
                   .child(button("file-panel-replace-it", "Replace", true, colours).on_click(answer(true))));
}

Div FilePanel::render(Window& window, Context<FilePanel>& cx)
{
    Colours const colours = Colours::of(window.appearance());
    bool const saving = model_.saving();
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
    if (model_.replacing()) {
        panel = std::move(panel).child(render_question(window.appearance(), cx));
    } else {
        bool const path_keys = model_.field() == FilePanelModel::Field::Path;
        panel = std::move(panel).child(field("file-panel-path", SharedString::from_static(saving ? "Folder" : "Path"), model_.path_text(), path_keys, colours));
        if (saving) {
            panel = std::move(panel).child(field("file-panel-name", "Name", model_.name_text(), !path_keys, colours));
        }
        panel = std::move(panel).child(render_entries(window, cx));
        if (model_.problem()) {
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
                .child(button("file-panel-cancel", "Cancel", false, colours)
                           .on_click(cx.listener<ClickEvent>(
                               [](FilePanel& panel, ClickEvent const&, Window&, Context<FilePanel>& cx) { panel.cancel(cx); })))
                .child(button("file-panel-confirm", saving ? SharedString::from_static("Save") : title, true, colours)
                           .on_click(cx.listener<ClickEvent>(
                               [](FilePanel& panel, ClickEvent const&, Window&, Context<FilePanel>& cx) { panel.confirm(cx); }))));
    }
    // Over the whole window and blocking the pointer, as the framework's prompt is: the content
    // waits for the answer.
    return div()
        .id("file-panel")
        .role(A11yRole::Dialog)
        .aria_label(title)
        .track_focus(focus_)
        .occlude()
        .size_full()
        .flex()
        .items_center()
        .justify_center()
        .bg(colours.dim)
        .on_key_down([self = cx.weak_entity()](KeyDownEvent const& event, Window&, App& app) {
            (void)self.update(app, [&](FilePanel& panel, Context<FilePanel>& cx) {
                if (panel.key(event.keystroke, cx)) {
                    app.stop_propagation();
                }
            });
        })
        .child(std::move(panel));
}

void show_file_panel(FilePanelModel model, Window& window, App& app,
                     std::move_only_function<void(FilePanelModel::Answer)> answered)
{
    FocusHandle focus = app.focus_handle();
    Entity<FilePanel> view = app.new_entity<FilePanel>([&](Context<FilePanel>&) { return FilePanel(std::move(model), focus); });
    std::optional<FocusHandle> previous = window.input() ? window.input()->focused(app) : std::nullopt;
    app.subscribe<FilePanelAnswered>(view, [answered = std::move(answered), previous, id = view.entity_id(), handle = window.handle()](
                                               Entity<FilePanel> const&, FilePanelAnswered const& event, App& app) mutable {
        answered(event.answer);
        // A window closed meanwhile has no panel to take down and no focus to give back.
        (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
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
    if (window.focus_enabled() && window.input()) {
        window.input()->focus(focus, app);
    }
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

template <typename T>
void show_or_fail(App& app, FilePanelModel model, OneshotSender<util::Result<T>> sender,
                  std::move_only_function<T(FilePanelModel::Answer)> convert)
{
    auto window = panel_window(app);
    auto sent = std::make_shared<std::optional<OneshotSender<util::Result<T>>>>(std::move(sender));
    bool shown = false;
    if (window) {
        shown = app.update_window_id<Window>(window->window_id(), [&](Window& window, App& app) {
                       show_file_panel(std::move(model), window, app, [sent, convert = std::move(convert)](FilePanelModel::Answer answer) mutable {
                           if (*sent) {
                               std::exchange(*sent, std::nullopt)->send(convert(std::move(answer)));
                           }
                       });
                   }).has_value();
    }
    if (!shown && *sent) {
        std::exchange(*sent, std::nullopt)->send(std::unexpected(util::Error("no window to show the file panel in")));
    }
}

}  // namespace

FallbackFilePanels fallback_file_panels(App& app)
{
    std::weak_ptr<AppCell> weak = app.self_handle();
    FallbackFilePanels panels;
    panels.open = [weak](OpenPanelOptions options, OneshotSender<util::Result<std::optional<std::vector<std::filesystem::path>>>> sender) {
        auto cell = weak.lock();
        if (!cell) {
            return;
        }
        auto app = cell->borrow_mut();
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
                if (!answer || answer->empty()) {
                    return std::nullopt;
                }
                return answer->front();
            });
    };
    return panels;
}

}  // namespace vorn
