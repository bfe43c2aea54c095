// The page outline's construction and its accessors.

#include "workspace/outline/outline.h"

#include <algorithm>
#include <limits>
#include <ranges>

#include "util/log.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/connection/on_main.h"
#include "workspace/library/library.h"
#include "workspace/writing_settings/writing_settings.h"
#include "workspace/outline/state.h"

namespace workspace::outline {

Outline::Outline(OutlineParts parts, vorn::Context<Outline>& cx)
    : state_(std::make_unique<State>(cx->focus_handle(), std::move(parts)))
{
    state_->settings_task = read_settings(cx);
    state_->observers = {cx.observe(state_->library, [](Outline&, vorn::Entity<library::Library> const&, vorn::Context<Outline>& cx) { cx.notify(); }),
                 cx.observe(state_->writing_settings, [](Outline&, vorn::Entity<writing_settings::WritingSettings> const&,
                                                 vorn::Context<Outline>& cx) { cx.notify(); })};
    read_scenes(cx);
    state_->planning.task = resume_kept_planning(cx);
}

Outline::Outline(Outline&&) noexcept = default;
Outline& Outline::operator=(Outline&&) noexcept = default;
Outline::~Outline() = default;

ui::menu_slot::MenuSlot<footer::SettingsMenu>& Outline::menu_slot()
{
    return state_->menu;
}

vorn::FocusHandle Outline::menu_opener() const
{
    return state_->focus_handle;
}

api::projects::ProjectId const& Outline::project_id() const
{
    return state_->project_id;
}

vorn::Entity<library::Library> const& Outline::library() const
{
    return state_->library;
}

std::vector<scenes::OutlineScene> const& Outline::scene_list() const
{
    return state_->scenes;
}

bool Outline::scenes_settled() const
{
    return !state_->loading && !state_->reading;
}

bool Outline::planning_over() const
{
    return !state_->planning.run.running && !(state_->insert && state_->insert->drafting());
}

std::string Outline::run_failure() const
{
    if (auto const* form = state_->insert ? state_->insert->form() : nullptr; form != nullptr && form->error) {
        return form->error->str();
    }
    if (!state_->planning.run.running && state_->planning.failed) {
        return state_->planning.message;
    }
    return {};
}

vorn::Task<void> Outline::read_settings(vorn::Context<Outline>& cx)
{
    auto reading = settings::read(cx->background_executor(), state_->store,
                                  settings::GenerationSettings::key(state_->connection.signed_in().user_id(), state_->project_id));
    return cx.spawn([reading = std::move(reading)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(reading);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.state_->settings_task.reset();
                                   outline.state_->settings = read;
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed while its settings were read");
        }
    });
}

void Outline::opened(vorn::Context<Outline>& cx)
{
    if (state_->read_at && cx->background_executor().now() - *state_->read_at >= reread_after) {
        read_scenes(cx);
    }
    state_->writing_settings.update(cx, [](writing_settings::WritingSettings& settings, vorn::Context<writing_settings::WritingSettings>& c) {
        settings.refresh(c);
    });
}

void Outline::closed(vorn::Window&, vorn::Context<Outline>& cx)
{
    // Hiding the panel must not lose what the writer typed: the open edit is committed first.
    finish_editing(cx);
    state_->selected.reset();
    state_->insert.reset();
    // Planning and drafting runs go on while the panel is hidden: their outcome is there when it
    // shows again, and a drafted page still reaches the library.
    cx.notify();
}

void Outline::set_open_page(std::optional<std::pair<std::string, std::uint64_t>> page, vorn::Context<Outline>& cx)
{
    if (state_->open_page == page) {
        return;
    }
    state_->open_page = std::move(page);
    cx.notify();
}

std::uint64_t Outline::readiness(vorn::App& app) const
{
    auto const& open = app.read_entity(state_->library).open();
    std::vector<api::pages::Page> const* pages = nullptr;
    if (open && open->project == state_->project_id) {
        pages = open->pages.known();
    }
    if (pages == nullptr || pages->empty()) {
        return state_->open_page ? state_->open_page->second : 0;
    }
    std::uint64_t sum = 0;
    for (auto const& page : *pages) {
        std::uint64_t const words = state_->open_page && state_->open_page->first == page.id ? state_->open_page->second : page.word_count;
        sum = words > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max() : sum + words;
    }
    return sum;
}

void Outline::read_scenes(vorn::Context<Outline>& cx)
{
    auto reply = connection::run(cx, state_->connection, [project = state_->project_id](api::Client const& client, std::string const& token) {
        return client.scenes(token, project);
    });
    state_->reading = cx.spawn([reply = std::move(reply)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(reply);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.state_->reading.reset();
                                   outline.state_->loading = false;
                                   if (result) {
                                       outline.state_->read_at = cx->background_executor().now();
                                       std::vector<scenes::OutlineScene> read;
                                       read.reserve(result->size());
                                       for (auto const& scene : *result) {
                                           read.push_back(scenes::OutlineScene::from_service(scene));
                                       }
                                       outline.state_->scenes = scenes::with_local_scenes(std::move(read), outline.state_->scenes);
                                   } else {
                                       outline.failed("the scenes", result.error(), cx);
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed while its scenes loaded");
        }
    });
}

void Outline::failed(std::string_view subject, connection::RequestError const& error, vorn::Context<Outline>& cx)
{
    util::log::warn(log_target, "{} could not be saved or read: {}", subject, error);
    if (error.session_ended()) {
        cx.emit(OutlineEvent::SessionEnded);
    }
}

std::optional<std::string_view> Outline::failure_of(scenes::SceneKey const& key) const
{
    if (state_->rewrite.failure && state_->rewrite.failure->key == key) {
        return state_->rewrite.failure->text.view();
    }
    auto const found = std::ranges::find(state_->save_failures, key, &editing::SaveFailure::key);
    if (found != state_->save_failures.end()) {
        return found->text;
    }
    return std::nullopt;
}

vorn::AnyElement first_target(bool first, std::string_view name, std::string_view label, vorn::AnyElement element)
{
    if (!first) {
        return element;
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget(name, std::move(element)).label(util::SharedString::from_static(label)));
}

}  // namespace workspace::outline
