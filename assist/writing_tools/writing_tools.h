#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assist/assistant.h"
#include "assist/prompts/request.h"
#include "assist/rewrite/rewrite.h"
#include "assist/writing_tools/asking.h"
#include "assist/writing_tools/composer/composer.h"
#include "editor/editor.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/context.h"
#include "vorn/element/element.h"

// The selection toolbar of a page editor: Ask and Instruct with their composers, the Define menu
// of ready-made rewrites, the formatting panel and highlight. It turns the toolbar's commands
// into page changes and into the Ask and Rewrite cards, and fetches the service's suggested
// prompts for the selection in the background.
namespace assist::writing_tools {

// Whether a press outside a tracked surface waits to be judged (`Pending`), a tracked surface has
// claimed it since (`Inside`), or nothing is under way.
enum class PressState : std::uint8_t { Pending = 0, Inside = 1, Idle = 2 };

namespace menus {
// The Define menu, opened over `text`.
struct Rewrites {
    std::string text;
    std::vector<rewrite::Rewrite> suggested;
    // The group whose options are listed.
    std::optional<rewrite::Group> group;
    // Change POV or Change Tense while its targets are listed.
    std::optional<rewrite::Rewrite> option;
};
struct Formatting {
    // The alignment submenu is open.
    bool expanded = false;
};
}  // namespace menus

using OpenMenu = std::variant<composer::Composer, menus::Rewrites, menus::Formatting>;

// An open menu counts only while the editor's selection is still the one it was opened for.
struct Open {
    OpenMenu menu;
    editor::Selection selection;
};

class WritingTools {
public:
    // Gives the page's editor its selection tools; the editor holds them from then on, so the
    // handle given back is weak.
    static vorn::WeakEntity<WritingTools> attach(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Window& window,
                       vorn::App& app);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WritingTools>& cx);

    // ---- the operations the views call ----
    void close_menu(vorn::Window& window, vorn::Context<WritingTools>& cx);
    // Opens `menu` for `selection`, or closes it when the same menu is open for it (never a
    // composer, which a second press opens afresh).
    void toggle_menu(editor::Selection selection, OpenMenu menu, vorn::Context<WritingTools>& cx);
    // A tracked surface saw a press outside itself.
    void pressed_outside(vorn::Window& window, vorn::Context<WritingTools>& cx);
    // A tracked surface or a trigger was pressed.
    void pressed_inside();
    void define(editor::Selection selection, vorn::Context<WritingTools>& cx);
    void choose(rewrite::Rewrite option, std::optional<rewrite::Target> target, vorn::Window& window,
                vorn::Context<WritingTools>& cx);
    void send(vorn::Window& window, vorn::Context<WritingTools>& cx);
    void align(std::uint8_t alignment, vorn::Window& window, vorn::Context<WritingTools>& cx);
    void open_composer(composer::Mode mode, document::Position from, document::Position to, vorn::Window& window,
                       vorn::Context<WritingTools>& cx);
    // Starts, keeps or cancels the background fetch of prompts for the editor's selection.
    void editor_changed(vorn::Window& window, vorn::Context<WritingTools>& cx);
    void suggestions_hovered(bool hovered, vorn::Context<WritingTools>& cx);
    void suggestions_wheeled();
    void suggest(std::string_view text, vorn::Window& window, vorn::Context<WritingTools>& cx);
    // Keeps the service's answer for `request` and draws again.
    void prompts_arrived(prompts::PromptSuggestionsRequest request, prompts::PromptSuggestions answer,
                         vorn::Context<WritingTools>& cx);

    // ---- what the views and tests read ----
    // The open menu when it belongs to the editor's current selection.
    Open const* open_now(vorn::App& app) const;
    Open* open_now_mut(vorn::App& app);
    // The open composer's lists: the service's where it answered, the rules' otherwise.
    prompts::PromptSuggestions composer_lists(composer::Composer const& open, vorn::App& app) const;
    PressState presses() const { return presses_; }
    bool prewarmed() const { return prewarmed_; }
    std::optional<asking::Asking> const& asking() const { return asking_; }
    prompts::ServicePrompts const& service_prompts() const { return prompts_; }
    vorn::Entity<ui::text_area::TextArea> const& composer_field() const { return composer_field_; }
    vorn::WeakEntity<editor::Editor> const& editor() const { return editor_; }
    Assistant const& assistant() const { return assistant_; }

private:
    WritingTools(Assistant assistant, vorn::WeakEntity<editor::Editor> editor, vorn::Entity<ui::text_area::TextArea> field)
        : assistant_(std::move(assistant)), editor_(std::move(editor)), composer_field_(std::move(field))
    {
    }

    // The views, by part.
    vorn::AnyElement render_panel(editor::Editor const& editor, vorn::Window& window, vorn::Context<WritingTools>& cx);
    vorn::AnyElement render_composer(composer::Composer const& open, vorn::Window& window, vorn::Context<WritingTools>& cx);

    Assistant assistant_;
    std::optional<Open> open_;
    std::optional<asking::Asking> asking_;
    vorn::WeakEntity<editor::Editor> editor_;
    vorn::Entity<ui::text_area::TextArea> composer_field_;
    prompts::ServicePrompts prompts_;
    // The composer field's events, the editor's notifications, the host's.
    std::array<vorn::Subscription, 3> subscriptions_;
    bool prewarmed_ = false;
    PressState presses_ = PressState::Idle;

};

}  // namespace assist::writing_tools
