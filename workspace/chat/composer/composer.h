#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/model_catalog.h"
#include "realtime/chat/lens.h"
#include "realtime/chat/request.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "ui/press.h"
#include "ui/text_area/text_area.h"
#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "workspace/chat/attachments/attachments.h"
#include "workspace/chat/composer/lens/lens.h"
#include "connection/connection.h"

// The box in which the writer writes a chat message, shared by the chat panel and the canvas chat.
// It holds the draft and everything chosen for the next turn (model and effort, reader lens, files
// and quotes, the canvas cards the turn is about) and tells its owner through `ComposerEvent` when
// the writer wants to send, stop or drop a card. It never sends: the owner checks `ready`, builds
// the turn and clears the draft, and keeps `turn_phase` in step with its own turn.
namespace workspace::chat::composer {

// How far the owner's turn has got; only the owner writes it.
enum class TurnPhase : std::uint8_t { Idle, Preparing, Streaming };

struct CardChip {
    std::string id;
    util::SharedString title;
    std::string_view kind;
    friend bool operator==(CardChip const& a, CardChip const& b)
    {
        return a.id == b.id && a.title.view() == b.title.view() && a.kind == b.kind;
    }
};

struct ComposerEvent {
    enum class Kind : std::uint8_t { Send, Stop, RemoveCard };
    Kind kind = Kind::Send;
    // The card's id, for `RemoveCard`.
    std::string card;
};

// Which popup holds the composer's slot.
enum class ComposerMenu : std::uint8_t { Models, LensPolicy, LensAudience };

inline constexpr std::string_view log_target = "workspace::chat::composer";

class Composer : public ui::menu_slot::MenuHost<Composer, ComposerMenu> {
public:
    // Builds the draft and starts reading the model catalog.
    Composer(connection::Connection connection, util::SharedString placeholder, vorn::Window& window,
             vorn::Context<Composer>& cx);

    connection::Connection connection;
    vorn::Entity<ui::text_area::TextArea> draft;
    std::vector<api::model_catalog::CatalogModel> models;
    std::optional<std::string> default_model;
    std::optional<std::string> chosen_model;
    attachments::Attachments attachments;
    std::vector<CardChip> cards;
    ui::anchors::Anchors anchors;
    ui::menu_slot::MenuSlot<ComposerMenu> menu;
    util::SharedString placeholder;
    lens::Lens lens;
    std::optional<vorn::Task<void>> catalog_task;
    std::vector<vorn::Subscription> subscriptions;
    std::optional<api::model_catalog::ReasoningEffort> chosen_effort;
    bool on_canvas = false;
    TurnPhase turn_phase = TurnPhase::Idle;

    // ---- the draft ----
    // The placeholder in effect: none while a mention is typed.
    void show_placeholder(vorn::Context<Composer>& cx);
    // Replaces the draft's text and handles it as an edit (mention check, placeholder).
    void fill(std::string_view text, vorn::Context<Composer>& cx);
    // Empties the draft and nothing else: an open mention, the choices and attachments stay.
    void clear(vorn::Context<Composer>& cx);
    void set_cards(std::vector<CardChip> chips, vorn::Context<Composer>& cx);
    // The draft's text trimmed of white space at both ends.
    std::string trimmed_text(vorn::App const& app) const;
    // The rule both owners apply before they use a `Send`, and the send control's enabling.
    bool ready(vorn::App const& app) const;

    // ---- model and effort ----
    void read_catalog(vorn::Context<Composer>& cx);
    // The model the key in effect names, when `models` has it.
    api::model_catalog::CatalogModel const* model_in_effect() const;
    std::optional<api::model_catalog::ReasoningEffort> chat_effort() const;
    std::pair<std::optional<std::string>, std::optional<api::model_catalog::ReasoningEffort>> turn_settings() const;
    void open_models(vorn::Window& window, vorn::Context<Composer>& cx);
    bool reading_catalog() const { return catalog_task.has_value(); }

    // ---- the lens ----
    // Offers one press of the draft to the lens; true when it took it (propagation stopped).
    bool lens_key(std::string_view key, std::optional<char32_t> typed, bool shift, vorn::Window& window,
                  vorn::Context<Composer>& cx);
    std::optional<realtime::chat::lens::TurnMode> turn_mode() const { return lens.turn_mode(); }
    void open_lens_menu(ComposerMenu which, vorn::Window& window, vorn::Context<Composer>& cx);
    void end_lens(vorn::Context<Composer>& cx);
    void remove_persona(api::lens::Persona persona, vorn::Window& window, vorn::Context<Composer>& cx);
    void choose_persona(api::lens::Persona persona, vorn::Context<Composer>& cx);

    // ---- attachments ----
    void choose_files(vorn::Context<Composer>& cx);
    void attach_paths(std::vector<std::filesystem::path> paths, vorn::Context<Composer>& cx);
    // The handler of a card's remove control.
    ui::press::ClickHandler remove_attachment(std::uint64_t id, vorn::Context<Composer>& cx);
    // The files and quotes for the turn `request` describes, taken out of the composer; none when
    // the message as sent would be too large, which the error line then says.
    std::optional<std::pair<std::vector<attachments::Attachment>, std::vector<realtime::chat::ContextItem>>>
    take_attachments(realtime::chat::ChatRequest const& request, vorn::Context<Composer>& cx);
    // A page quote dropped on the chat; white space alone adds nothing.
    void quote(std::string_view text, std::uint32_t page, vorn::Context<Composer>& cx);
    void continue_without_failed(vorn::Window& window, vorn::Context<Composer>& cx);

    // ---- the menu slot ----
    ui::menu_slot::MenuSlot<ComposerMenu>& menu_slot() { return menu; }
    vorn::FocusHandle menu_opener() const;
    bool menu_open(ComposerMenu which) const { return menu.open && menu.open->owner == which; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Composer>& cx);

private:
    void follow_draft(vorn::Context<Composer>& cx);
    void draft_event(ui::text_area::TextAreaEvent event, vorn::Context<Composer>& cx);
    void catalog_read(connection::RequestResult<api::model_catalog::ModelCatalog> outcome, vorn::Context<Composer>& cx);
    // Replaces the draft's whole text through its content, which raises no edit.
    void replace_draft(std::string_view text, vorn::Context<Composer>& cx);

    // The draft's, where menus return focus.
    vorn::FocusHandle focus_;
};

}  // namespace workspace::chat::composer
