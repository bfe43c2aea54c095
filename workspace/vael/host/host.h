#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/app.h"
#include "workspace/vael/actions/refused.h"
#include "workspace/vael/dock/placement.h"

namespace api::chat_sessions {
struct ChatSessionWithMessages;
}  // namespace api::chat_sessions
namespace api::vael::command {
struct Navigation;
}  // namespace api::vael::command
namespace api::vael::context {
struct Context;
struct Document;
}  // namespace api::vael::context
namespace editor {
class Editor;
}  // namespace editor
namespace workspace::vael::guidance::instructions {
struct Glance;
}  // namespace workspace::vael::guidance::instructions
namespace workspace::vael::menu {
struct Flags;
}  // namespace workspace::vael::menu

// Everything the companion asks of the workspace that owns it goes through its host, so that the
// companion never names the workspace: what it sees of the window (the context a message carries,
// the open page and its editor), what it has the workspace do (carry out an action, read again
// what a receipt changed) and the few things of the workspace's frame its dock sits in. The
// workspace may be released before the companion's tasks end: every answer allows for it, as
// none or nothing done.
namespace workspace::vael {

// What the dock's place in the main window depends on.
struct Surroundings {
    dock::Beside beside;
    bool canvas = false;
    // The writing record is shown: the figure does not go afloat over it.
    bool writing_record = false;
};

class Host {
public:
    virtual ~Host() = default;

    // ---- what the companion sees ----
    // Whether the workspace is still there.
    virtual bool present() const = 0;
    virtual std::optional<api::vael::context::Context> context(vorn::Window const& window, vorn::App const& app) const = 0;
    virtual std::optional<api::vael::context::Document> document(vorn::App const& app) const = 0;
    // The open page's editor, once its page is loaded.
    virtual std::optional<vorn::Entity<editor::Editor>> editor(vorn::App const& app) const = 0;
    // The id of the open page, the one the companion's drafts are shown in.
    virtual std::optional<std::string> page_id(vorn::App const& app) const = 0;
    // What a walkthrough sees of the window.
    virtual std::optional<guidance::instructions::Glance> glance(vorn::Window const& window, vorn::App const& app) const = 0;
    virtual std::optional<Surroundings> surroundings(vorn::Window const& window, vorn::App const& app) const = 0;
    // Whether the workspace's menu slot holds the companion's menu.
    virtual bool shows_menu(vorn::App const& app) const = 0;

    // ---- what the companion has the workspace do ----
    // Carries out a claimed action, or a walkthrough's navigation, in this window; none when the
    // workspace went.
    virtual std::optional<vorn::Task<actions::Carried>> carry_out(api::vael::run::Action const& action, vorn::Window& window,
                                                                  vorn::App& app) = 0;
    virtual std::optional<vorn::Task<actions::Carried>> navigate(api::vael::command::Navigation const& navigation,
                                                                 vorn::Window& window, vorn::App& app) = 0;
    // Reads again what an action changed; `service_side` when the service carried it out itself.
    virtual void refresh_after(api::vael::run::Receipt const& receipt, bool service_side, vorn::App& app) = 0;
    virtual void show_draft(std::string_view key, std::string_view text, api::vael::run::DariVuzar const& page, vorn::App& app) = 0;
    virtual void open_menu(vorn::Bounds<vorn::Pixels> figure, menu::Flags const& flags, vorn::Window& window, vorn::App& app) = 0;
    // Gives the keyboard back to the workspace.
    virtual void take_focus(vorn::Window& window, vorn::App& app) = 0;
    virtual void redraw(vorn::App& app) = 0;
    // Opens the session in the chat beside a page of the project (`chats::open_beside_page`).
    virtual vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> open_chat(
        vorn::AsyncWindowContext cx, std::string project, std::string session_id,
        std::optional<api::chat_sessions::ChatSessionWithMessages> opened) = 0;
};

}  // namespace workspace::vael
