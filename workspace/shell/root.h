#pragma once

// The workspace's root element, rebuilt every frame: it starts the companion's frame of targets,
// fills the window, tracks the workspace's focus so that keys and menu items dispatched anywhere
// inside reach the workspace's commands, and stacks the overlays above the content in one order.

#include <optional>
#include <vector>

#include "ui/vael_target.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/actions.h"
#include "workspace/page_options/actions.h"
#include "workspace/search/actions.h"
#include "workspace/settings/nav/actions.h"
#include "workspace/writing_record/actions.h"

namespace workspace::shell {

// The root container, after the companion's registry has started this frame.
vorn::Div root_element(vorn::FocusHandle const& focus, vorn::Window& window, vorn::App& app);

// The shell's commands on the root, in the order the workspace's handlers are listed; the
// project and page commands join them where those commands live. `W` is the workspace.
template <typename W>
vorn::Div install_shell_handlers(vorn::Div root, vorn::Context<W>& cx)
{
    using vorn::Window;
    return std::move(root)
        .template on_action<commands::GoBack>(
            cx.template listener<commands::GoBack>([](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.go_back(window, cx); }))
        .template on_action<commands::GoForward>(
            cx.template listener<commands::GoForward>([](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.go_forward(window, cx); }))
        .template on_action<commands::GoToLibrary>(cx.template listener<commands::GoToLibrary>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.go_to_library(window, cx); }))
        .template on_action<commands::ToggleSidebar>(cx.template listener<commands::ToggleSidebar>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.toggle_sidebar(window, cx); }))
        .template on_action<commands::OpenSettings>(cx.template listener<commands::OpenSettings>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) {
                w.show_settings_section(settings::nav::preferences_section, window, cx);
            }))
        .template on_action<settings::nav::ShowSettings>(cx.template listener<settings::nav::ShowSettings>(
            [](W& w, settings::nav::ShowSettings const& a, Window& window, vorn::Context<W>& cx) {
                w.show_settings_section(a.section, window, cx);
            }))
        .template on_action<menus::RequestSignOut>(
            cx.template listener<menus::RequestSignOut>([](W& w, auto const&, Window&, vorn::Context<W>& cx) { w.request_sign_out(cx); }))
        .template on_action<menus::OpenFeedback>(cx.template listener<menus::OpenFeedback>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.open_feedback(window, cx); }))
        .template on_action<search::SearchWriting>(cx.template listener<search::SearchWriting>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.search_writing(window, cx); }))
        .template on_action<page_options::ToggleMinimalMode>(cx.template listener<page_options::ToggleMinimalMode>(
            [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.toggle_minimal_mode(window, cx); }))
        .template on_action<writing_record::OpenWritingRecord>(cx.template listener<writing_record::OpenWritingRecord>(
            [](W& w, writing_record::OpenWritingRecord const& a, Window& window, vorn::Context<W>& cx) {
                w.open_writing_record(a.project, a.page, window, cx);
            }));
}

// What lies above the content, each present only while it is open.
struct Overlays {
    // Only on the library.
    std::optional<vorn::AnyElement> transfer_banner;
    // Unless it floats in its own window, or the place is the writing record.
    std::optional<vorn::AnyElement> companion;
    // The menu slot's closing and open popups, already placed.
    std::vector<vorn::AnyElement> menus;
    std::optional<vorn::AnyElement> feedback;
    std::optional<vorn::AnyElement> search;
    std::optional<vorn::AnyElement> transfer_unavailable;
    std::optional<vorn::AnyElement> transfer_dialog;
    std::optional<vorn::AnyElement> confirmation;
};

// Adds the overlays, each later one above the ones before.
vorn::Div add_overlays(vorn::Div root, Overlays overlays);

}  // namespace workspace::shell
