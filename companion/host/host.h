#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "companion/host/refused.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

namespace api::chat_sessions {
struct ChatSessionWithMessages;
}  // namespace api::chat_sessions
namespace api::vael {
struct OpenApp;
}  // namespace api::vael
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
namespace theme {
struct TypeStyle;
}  // namespace theme
namespace vorn {
class AnyElement;
class ElementId;
}  // namespace vorn
namespace workspace::vael::guidance::instructions {
struct Glance;
}  // namespace workspace::vael::guidance::instructions
namespace workspace::vael::menu {
struct Flags;
}  // namespace workspace::vael::menu

// Everything the companion asks of the workspace that owns it goes through its host, so that the
// companion never names the workspace: what it sees of the window (the context a message carries,
// the open page) and what it has the workspace do (whatever a run sends back that the workspace
// acts on, in one call). What the dock's place depends on and whether the workspace's menu slot
// holds the companion's menu are handed to the companion as they change (`Vael::set_surroundings`,
// `Vael::set_menu_shown`) rather than asked for every frame. The workspace may
// be released before the companion's tasks end: every answer allows for it, as none or nothing
// done.
namespace workspace::vael {

// What a run sends back that the workspace acts on. A message's run reaches the workspace through
// this one door whatever came back, so that a new kind of return is one more alternative here
// rather than one more way up.
namespace returned {
// An action claimed for this desktop, carried out in its window.
struct Action {
    api::vael::run::Action const& action;
    vorn::Window& window;
};
// A walkthrough's move to a place of the app.
struct Navigation {
    api::vael::command::Navigation const& navigation;
    vorn::Window& window;
};
// The receipt of an action that ran where the workspace did not see it (the service, or another
// desktop), whose changes the workspace reads again. An action the service carried out itself
// (`service_side`) changed what the open editor has not seen.
struct Receipt {
    api::vael::run::Receipt const& receipt;
    bool service_side = false;
};
}  // namespace returned
using Returned = std::variant<returned::Action, returned::Navigation, returned::Receipt>;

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
    // What a walkthrough sees of the window.
    virtual std::optional<guidance::instructions::Glance> glance(vorn::Window const& window, vorn::App const& app) const = 0;
    // What is open on this computer for a message, as far as the writer lets Vael see it; none
    // when this computer gives no list. It blocks, so it runs on the background executor.
    virtual std::function<std::vector<api::vael::OpenApp>()> open_applications(vorn::App const& app) const = 0;

    // ---- how the companion's answer reads ----
    // The answer's Markdown drawn as the chat draws an answer, under `id`; `streaming` while it
    // still arrives.
    virtual vorn::AnyElement answer_text(vorn::ElementId const& id, util::SharedString markdown, theme::TypeStyle const& style,
                                         bool streaming, vorn::Window& window, vorn::App& app) const = 0;
    // The answer as a screen reader says it: its words without the Markdown's marks.
    virtual std::string spoken_answer(std::string_view markdown) const = 0;

    // ---- what the companion has the workspace do ----
    // Does what came back: an action or a navigation is carried out by the task returned, none
    // when the workspace went, and an action's task reads again what it changed as it ends; a
    // receipt is read after at once, and no task comes back for it.
    virtual std::optional<vorn::Task<actions::Carried>> act_on(Returned const& returned, vorn::App& app) = 0;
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
