#include "workspace/parts/parts.h"
#include "workspace/settings/section.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/vael/vael.h"

// The workspace's side of the settings view: made once, told which section to show, and listened
// to for a sign-out or the session's end.
namespace workspace {

namespace {

using navigation::Place;

}  // namespace

vorn::Entity<settings::Settings> Workspace::settings_view(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (settings_->kept) {
        return settings_->kept->view;
    }
    auto view = cx.new_entity<settings::Settings>([&](vorn::Context<settings::Settings>& c) {
        return settings::Settings::build(settings::section_of(section), session_->connection, session_->local, library(),
                                         session_->account, session_->realtime, cx.weak_entity(),
                                         window, c);
    });
    auto subscription = cx.subscribe(view, [](Workspace& w, vorn::Entity<settings::Settings>, settings::SettingsEvent const& event,
                                              vorn::Context<Workspace>& cx) {
        switch (event) {
        case settings::SettingsEvent::LogOut: cx.emit(WorkspaceEvent::SignOutRequested); break;
        case settings::SettingsEvent::SessionEnded: w.end_session(cx); break;
        }
    });
    settings_->kept = parts::Settings::Kept{view, std::move(subscription)};
    return view;
}

void Workspace::show_settings(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto view = settings_view(section, window, cx);
    // The writer may change the settings here; the assist features read them afresh when next asked.
    session_->writing_settings->update(cx, [](writing_settings::WritingSettings& settings, auto&) { settings.forget_settings_read(); });
    view.update(cx, [&](settings::Settings& settings, vorn::Context<settings::Settings>& c) {
        settings.show(settings::section_of(section), c);
    });
    // What had the keys (the page's editor) is gone from the window: the workspace takes them, so
    // that Escape reaches the way back.
    focus_self(window, cx);
    cx.notify();
}

void Workspace::open_vael_memories(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto view = settings_view(settings::byte_of(settings::SettingsSection::Vael), window, cx);
    show_settings_section(settings::byte_of(settings::SettingsSection::Vael), window, cx);
    auto pane = cx.read_entity(view).vael();
    pane.update(cx, [](settings::vael::VaelSettings& pane, vorn::Context<settings::vael::VaelSettings>& c) {
        pane.show_memories(c);
    });
}

}  // namespace workspace
