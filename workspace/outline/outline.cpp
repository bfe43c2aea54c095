#include "workspace/outline/outline.h"

#include <algorithm>
#include <limits>
#include <ranges>

#include "util/log.h"
#include "ui/vael_target.h"
#include "workspace/connection/on_main.h"
#include "workspace/library/library.h"
#include "workspace/writing_settings/writing_settings.h"

namespace workspace::outline {

Outline::Outline(OutlineParts parts, vorn::Context<Outline>& cx)
    : focus_handle(cx->focus_handle()),
      connection(std::move(parts.connection)),
      realtime(std::move(parts.realtime)),
      project_id(std::move(parts.project_id)),
      library(std::move(parts.library)),
      writing_settings(std::move(parts.writing_settings)),
      store(std::move(parts.store))
{
    settings_task = read_settings(cx);
    observers = {cx.observe(library, [](Outline&, vorn::Entity<library::Library> const&, vorn::Context<Outline>& cx) { cx.notify(); }),
                 cx.observe(writing_settings, [](Outline&, vorn::Entity<writing_settings::WritingSettings> const&,
                                                 vorn::Context<Outline>& cx) { cx.notify(); })};
    read_scenes(cx);
    planning.task = resume_kept_planning(cx);
}

vorn::Task<void> Outline::read_settings(vorn::Context<Outline>& cx)
{
    auto reading = settings::read(cx->background_executor(), store,
                                  settings::GenerationSettings::key(connection.signed_in().user_id(), project_id));
    return cx.spawn([reading = std::move(reading)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(reading);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.settings_task.reset();
                                   outline.settings = read;
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed while its settings were read");
        }
    });
}

void Outline::opened(vorn::Context<Outline>& cx)
{
    if (read_at && cx->background_executor().now() - *read_at >= reread_after) {
        read_scenes(cx);
    }
    writing_settings.update(cx, [](writing_settings::WritingSettings& settings, vorn::Context<writing_settings::WritingSettings>& c) {
        settings.refresh(c);
    });
}

void Outline::closed(vorn::Window&, vorn::Context<Outline>& cx)
{
    // Hiding the panel must not lose what the writer typed: the open edit is committed first.
    finish_editing(cx);
    selected.reset();
    insert.reset();
    // Planning and drafting runs go on while the panel is hidden: their outcome is there when it
    // shows again, and a drafted page still reaches the library.
    cx.notify();
}

void Outline::set_open_page(std::optional<std::pair<std::string, std::uint64_t>> page, vorn::Context<Outline>& cx)
{
    if (open_page == page) {
        return;
    }
    open_page = std::move(page);
    cx.notify();
}

std::uint64_t Outline::readiness(vorn::App& app) const
{
    auto const& open = app.read_entity(library).open();
    std::vector<api::pages::Page> const* pages = nullptr;
    if (open && open->project == project_id) {
        pages = open->pages.known();
    }
    if (pages == nullptr || pages->empty()) {
        return open_page ? open_page->second : 0;
    }
    std::uint64_t sum = 0;
    for (auto const& page : *pages) {
        std::uint64_t const words = open_page && open_page->first == page.id ? open_page->second : page.word_count;
        sum = words > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max() : sum + words;
    }
    return sum;
}

void Outline::read_scenes(vorn::Context<Outline>& cx)
{
    auto reply = connection::run(cx, connection, [project = project_id](api::Client const& client, std::string const& token) {
        return client.scenes(token, project);
    });
    reading = cx.spawn([reply = std::move(reply)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(reply);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.reading.reset();
                                   outline.loading = false;
                                   if (result) {
                                       outline.read_at = cx->background_executor().now();
                                       std::vector<scenes::OutlineScene> read;
                                       read.reserve(result->size());
                                       for (auto const& scene : *result) {
                                           read.push_back(scenes::OutlineScene::from_service(scene));
                                       }
                                       outline.scenes = scenes::with_local_scenes(std::move(read), outline.scenes);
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
    if (rewrite.failure && rewrite.failure->key == key) {
        return rewrite.failure->text.view();
    }
    auto const found = std::ranges::find(save_failures, key, &editing::SaveFailure::key);
    if (found != save_failures.end()) {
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
