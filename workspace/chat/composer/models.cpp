// The composer's model catalog and the model and effort in effect.

#include "ui/popup_opening.h"
#include "vorn/window/window.h"
#include "workspace/chat/composer/composer.h"

#include <algorithm>

#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "util/log.h"
#include "workspace/chat/composer/actions.h"
#include "workspace/chat/composer/view.h"
#include "connection/on_main.h"

namespace workspace::chat::composer {

using api::model_catalog::ReasoningEffort;

// Reads the model catalog in the background and works out which model and effort apply to the
// chat. A finished read replaces the model list and the default, while the user's own choices are
// kept apart and are checked against the list when they are looked up. The model control, the menu
// and the turn settings all go through the same lookups, so they agree with each other.
void Composer::read_catalog(vorn::Context<Composer>& cx)
{
    // One read at a time: a retry while one runs waits for that one.
    if (catalog_task) {
        return;
    }
    auto read = connection::run(cx, connection, [](api::Client const& client, std::string const& token) { return client.model_catalog(token); });
    // Holding the task marks a read as running. The coroutine keeps only a weak handle, so a
    // composer that closes meanwhile is not kept alive and the outcome is dropped.
    catalog_task = cx.spawn([read = std::move(read)](vorn::WeakEntity<Composer> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](Composer& composer, vorn::Context<Composer>& cx) { composer.catalog_read(std::move(outcome), cx); });
        if (!alive) {
            util::log::debug(log_target, "the chat closed while its models were read");
        }
    });
}

void Composer::catalog_read(connection::RequestResult<api::model_catalog::ModelCatalog> outcome, vorn::Context<Composer>& cx)
{
    // Cleared before the outcome is examined, so a failed read can be retried. On failure the
    // earlier models and default stay in place.
    catalog_task.reset();
    if (!outcome) {
        util::log::warn(log_target, "the chat models could not be listed: {}", outcome.error());
        cx.notify();
        return;
    }
    auto const chat = std::ranges::find(outcome->features, api::model_catalog::FeatureId::chat, &api::model_catalog::ModelFeature::id);
    if (chat != outcome->features.end()) {
        models = std::move(chat->models);
        // The default is taken only when its key is in the new list; otherwise there is none, even
        // if an earlier read had one.
        default_model.reset();
        if (chat->default_model_key &&
            std::ranges::find(models, *chat->default_model_key, &api::model_catalog::CatalogModel::key) != models.end()) {
            default_model = chat->default_model_key;
        }
    }
    cx.notify();
}

api::model_catalog::CatalogModel const* Composer::model_in_effect() const
{
    // The user's choice wins outright: if its key is not in the list the result is null, with no
    // fall back to the default. The returned pointer points into the list and is invalid once a
    // new catalog replaces it.
    std::optional<std::string> const& key = chosen_model ? chosen_model : default_model;
    if (!key) {
        return nullptr;
    }
    auto const found = std::ranges::find(models, *key, &api::model_catalog::CatalogModel::key);
    return found == models.end() ? nullptr : &*found;
}

std::optional<ReasoningEffort> Composer::chat_effort() const
{
    auto const* model = model_in_effect();
    if (!model || !model->reasoning) {
        return std::nullopt;
    }
    auto const levels = model->reasoning->levels();
    auto const offered = [&](ReasoningEffort effort) { return std::ranges::find(levels, effort) != levels.end(); };
    // A choice the model doesn't offer is passed over but not cleared, so it applies again with a
    // model that has it. With High chosen, levels Low and Medium, and a default that parses to
    // Medium, the result is Medium; if the default is not offered either, the first level, Low, is
    // used.
    if (chosen_effort && offered(*chosen_effort)) {
        return chosen_effort;
    }
    if (auto fallback = api::model_catalog::parse_reasoning_effort(model->reasoning->default_choice); fallback && offered(*fallback)) {
        return fallback;
    }
    if (levels.empty()) {
        return std::nullopt;
    }
    return levels.front();
}

std::pair<std::optional<std::string>, std::optional<ReasoningEffort>> Composer::turn_settings() const
{
    // The key is copied out, so the caller's settings don't depend on the list staying unchanged.
    auto const* model = model_in_effect();
    return {model ? std::optional(model->key) : std::nullopt, chat_effort()};
}

void Composer::open_models(vorn::Window& window, vorn::Context<Composer>& cx)
{
    auto const bounds = anchors.get("chat-model");
    if (!bounds) {
        return;
    }
    if (models.empty()) {
        // The catalog could not be read (or offered no chat model): opening the menu asks again.
        read_catalog(cx);
    }
    std::optional<std::string> const marked = model_in_effect() ? std::optional(model_in_effect()->key) : std::nullopt;
    std::vector<view::ModelChoice> featured;
    std::vector<view::ModelChoice> others;
    for (auto const& model : models) {
        // The mark follows the model in effect, so the default is checked when the user has chosen
        // nothing.
        view::ModelChoice choice{model.key, util::SharedString(model.short_name()), marked && *marked == model.key};
        (model.group == "featured" ? featured : others).push_back(std::move(choice));
    }
    std::vector<ReasoningEffort> levels;
    if (auto const* model = model_in_effect(); model && model->reasoning) {
        levels = model->reasoning->levels();
    }
    std::optional<ReasoningEffort> const current = chat_effort();
    bool const empty = models.empty();
    // The menu gets a snapshot of the lists. A catalog that arrives later doesn't alter the rows
    // captured here.
    open_menu(ComposerMenu::Models, ui::menu_slot::Placement::above(*bounds),
              [featured = std::move(featured), others = std::move(others), levels = std::move(levels), current,
               empty](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  return view::model_menu(std::move(menu), featured, others, levels, current, empty);
              },
              window, cx);
}

}  // namespace workspace::chat::composer
