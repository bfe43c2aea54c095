// The page outline's construction and its accessors.

#include "workspace/outline/outline.h"

#include <algorithm>
#include <limits>
#include <ranges>

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/library/library.h"
#include "workspace/outline/current_settings.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/links.h"
#include "workspace/outline/list_scroll.h"
#include "workspace/outline/outline_parts.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/saves.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/settings.h"
#include "workspace/writing_settings/writing_settings.h"

namespace workspace::outline {

// Builds the outline around its parts, starts the reads that fill it, and answers questions about
// its state by asking those parts. The settings and scenes reads follow one path: the request is
// started, a spawned coroutine waits for it holding only a weak handle, and the result is written
// back inside an entity update that ends in a notify. The constructor body needs links_ in place,
// since its reads and observers go through it. Showing the panel can start the scenes read again;
// hiding it commits the open edit.
Outline::Outline(OutlineParts parts, vorn::Context<Outline>& cx)
    : links_(std::make_unique<Links>(cx->focus_handle(), std::move(parts))),
      scenes_(std::make_unique<scenes::SceneList>()),
      scroll_(std::make_unique<ListScroll>()),
      edit_(std::make_unique<editing::OpenEdit>()),
      saves_(std::make_unique<editing::Saves>()),
      rewrite_(std::make_unique<rewriting::Rewrite>()),
      insert_(std::make_unique<insert_slot::InsertSlot>()),
      planning_(std::make_unique<planning::Planning>()),
      drafting_(std::make_unique<drafting::Drafting>()),
      settings_(std::make_unique<settings::Current>()),
      anchors_(std::make_unique<ui::anchors::Anchors>()),
      menu_(std::make_unique<ui::menu_slot::MenuSlot<footer::SettingsMenu>>())
{
    settings_->begin_reading(read_settings(cx));
    // The outline copies nothing from the library or the writing settings here; a change in either
    // only asks for a redraw. The subscriptions go to links_, which keeps the observers registered
    // as long as the outline.
    links_->keep(cx.observe(links_->library(), [](Outline&, vorn::Entity<library::Library> const&, vorn::Context<Outline>& cx) { cx.notify(); }));
    links_->keep(cx.observe(links_->writing_settings(), [](Outline&, vorn::Entity<writing_settings::WritingSettings> const&,
                                                           vorn::Context<Outline>& cx) { cx.notify(); }));
    read_scenes(cx);
    planning_->follow_with(resume_kept_planning(cx));
}

// Defaulted in this file because the unique_ptr members need the complete part types, which the
// header only forward-declares.
Outline::Outline(Outline&&) noexcept = default;
Outline& Outline::operator=(Outline&&) noexcept = default;
Outline::~Outline() = default;

ui::menu_slot::MenuSlot<footer::SettingsMenu>& Outline::menu_slot()
{
    return *menu_;
}

vorn::FocusHandle Outline::menu_opener() const
{
    return links_->focus();
}

api::projects::ProjectId const& Outline::project_id() const
{
    return links_->project_id();
}

vorn::Entity<library::Library> const& Outline::library() const
{
    return links_->library();
}

std::span<scenes::OutlineScene const> Outline::scene_list() const
{
    // The span views the list's own storage, so take it anew after a change to the scenes instead
    // of keeping it.
    return scenes_->in_order();
}

bool Outline::scenes_settled() const
{
    return scenes_->settled();
}

bool Outline::planning_over() const
{
    return !planning_->running() && !insert_->drafting();
}

std::string Outline::run_failure() const
{
    // An error in the insert form comes before a planning failure, and planning's message counts
    // only while no run is going.
    if (auto const* form = insert_->form(); form != nullptr && form->error) {
        return form->error->str();
    }
    if (!planning_->running() && planning_->failed()) {
        return planning_->message();
    }
    return {};
}

vorn::Task<void> Outline::read_settings(vorn::Context<Outline>& cx)
{
    // The key joins the signed-in user's id with the project's, so two users of one project on
    // this computer have separate settings.
    auto reading = settings::read(cx->background_executor(), links_->store(),
                                  settings::GenerationSettings::key(links_->connection().signed_in().user_id(), links_->project_id()));
    return cx.spawn([reading = std::move(reading)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(reading);
        // The update yields no value once the entity is gone; the result is then dropped with a
        // debug line.
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.settings_->take(read);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed while its settings were read");
        }
    });
}

void Outline::opened(vorn::Context<Outline>& cx)
{
    if (scenes_->read_before(cx->background_executor().now(), reread_after)) {
        read_scenes(cx);
    }
    // Unlike the scenes, the writing settings are refreshed on every opening, whatever their age.
    links_->writing_settings().update(cx, [](writing_settings::WritingSettings& settings, vorn::Context<writing_settings::WritingSettings>& c) {
        settings.refresh(c);
    });
}

void Outline::closed(vorn::Window&, vorn::Context<Outline>& cx)
{
    // Hiding the panel must not lose what the writer typed: the open edit is committed first.
    finish_editing(cx);
    scenes_->deselect();
    insert_->close();
    // Planning and drafting runs go on while the panel is hidden: their outcome is there when it
    // shows again, and a drafted page still reaches the library.
    cx.notify();
}

void Outline::set_open_page(std::optional<std::pair<std::string, std::uint64_t>> page, vorn::Context<Outline>& cx)
{
    // An equal id and count cause no redraw, so callers may pass the current page as often as they
    // like.
    if (links_->show_page(std::move(page))) {
        cx.notify();
    }
}

std::uint64_t Outline::readiness(vorn::App& app) const
{
    auto const& open = app.read_entity(links_->library()).open();
    auto const& open_page = links_->open_page();
    std::vector<api::pages::Page> const* pages = nullptr;
    // The library may have another project open, or pages not yet known; `pages` then stays null
    // and the saved counts are not used.
    if (open && open->project == links_->project_id()) {
        pages = open->pages.known();
    }
    // Without any listed page the open page's live count stands for the whole story, or 0 when no
    // page is open.
    if (pages == nullptr || pages->empty()) {
        return open_page ? open_page->second : 0;
    }
    std::uint64_t sum = 0;
    for (auto const& page : *pages) {
        // With saved pages of 40 and 70 words and the second open at 90 live, the sum is 130, not
        // 110. An open page missing from a non-empty list adds nothing.
        std::uint64_t const words = open_page && open_page->first == page.id ? open_page->second : page.word_count;
        // The sum stops at the largest value instead of wrapping round to a small one; comparing
        // with the room left keeps the check itself from overflowing.
        sum = words > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max() : sum + words;
    }
    return sum;
}

void Outline::read_scenes(vorn::Context<Outline>& cx)
{
    // The project id is copied into the request, which therefore does not depend on the outline
    // outliving it.
    auto reply = connection::run(cx, links_->connection(), [project = links_->project_id()](api::Client const& client, std::string const& token) {
        return client.scenes(token, project);
    });
    scenes_->begin_reading(cx.spawn([reply = std::move(reply)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(reply);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   if (result) {
                                       std::vector<scenes::OutlineScene> read;
                                       read.reserve(result->size());
                                       for (auto const& scene : *result) {
                                           read.push_back(scenes::OutlineScene::from_service(scene));
                                       }
                                       // The time passed is that of the reply's handling, not of
                                       // the request, so a slow reply does not make the scenes
                                       // look old already.
                                       outline.scenes_->read(std::move(read), cx->background_executor().now());
                                   } else {
                                       // The list is told of the failure so that the read is ended
                                       // there too; no scenes are passed to it on this path.
                                       outline.scenes_->read_failed();
                                       outline.failed("the scenes", result.error(), cx);
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed while its scenes loaded");
        }
    }));
}

void Outline::failed(std::string_view subject, connection::RequestError const& error, vorn::Context<Outline>& cx)
{
    util::log::warn(log_target, "{} could not be saved or read: {}", subject, error);
    // Every failure is logged, but only an ended session leaves the outline, as an event for the
    // workspace to act on.
    if (error.session_ended()) {
        cx.emit(OutlineEvent::SessionEnded);
    }
}

std::optional<std::string_view> Outline::failure_of(scenes::SceneKey const& key) const
{
    // A rewrite's failure hides a save's for the same scene, as a row has one failure line; the
    // save's shows once the rewrite has none.
    if (auto const rewrite = rewrite_->failure_of(key)) {
        return rewrite;
    }
    return saves_->failure_of(key);
}

// Callers drawing a series pass `first` for one element only, which keeps the target name from
// being given to several at once.
vorn::AnyElement first_target(bool first, std::string_view name, std::string_view label, vorn::AnyElement element)
{
    if (!first) {
        return element;
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget(name, std::move(element)).label(util::SharedString::from_static(label)));
}

}  // namespace workspace::outline
