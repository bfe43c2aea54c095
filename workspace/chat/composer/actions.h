/*
 * Carries a choice made in one of the composer's menus to whatever handles it, as a small typed
 * value. Each action type pairs a fixed name and description with its payload, if it has one, and
 * compares by that payload alone. The types sit in the outer namespace that their action names
 * repeat, while the registering function belongs to the composer. That function lists the types
 * one by one, so a new action has to be added there as well as here.
 */
#pragma once

#include <string>
#include <string_view>

#include "api/model_catalog.h"
#include "realtime/chat/lens.h"
#include "vorn/input/action.h"

// The composer's menu rows dispatch these with the choice as payload; no key binding can name
// them, since none can be built from JSON.
namespace workspace {

struct ChooseChatModel : vorn::TypedAction<ChooseChatModel> {
    static constexpr std::string_view action_name = "workspace::ChooseChatModel";
    static constexpr std::string_view documentation = "Chooses the model the next turns use.";
    static constexpr bool json_buildable = false;
    std::string key;
    // The default makes the action constructible without a choice, with an empty key. Being
    // explicit, the constructor does not let a bare string turn into an action unnoticed.
    explicit ChooseChatModel(std::string key = {}) : key(std::move(key)) {}
    bool operator==(ChooseChatModel const& other) const { return key == other.key; }
};

struct ChooseChatEffort : vorn::TypedAction<ChooseChatEffort> {
    static constexpr std::string_view action_name = "workspace::ChooseChatEffort";
    static constexpr std::string_view documentation = "Chooses how hard the next turns' model thinks.";
    static constexpr bool json_buildable = false;
    api::model_catalog::ReasoningEffort effort = api::model_catalog::ReasoningEffort::medium;
    // The default stands both here and on the field. The constructor's value is the one that takes
    // effect, so the two should be changed together.
    explicit ChooseChatEffort(api::model_catalog::ReasoningEffort effort = api::model_catalog::ReasoningEffort::medium)
        : effort(effort)
    {
    }
    bool operator==(ChooseChatEffort const& other) const { return effort == other.effort; }
};

// The model menu's "Try again" after the catalog could not be read.
struct RetryChatModels : vorn::TypedAction<RetryChatModels> {
    static constexpr std::string_view action_name = "workspace::RetryChatModels";
    static constexpr std::string_view documentation = "Reads the chat models again after they could not be loaded.";
    static constexpr bool json_buildable = false;
    // There is no payload to compare, so two retries are equal.
    bool operator==(RetryChatModels const&) const { return true; }
};

struct ChooseLensPolicy : vorn::TypedAction<ChooseLensPolicy> {
    static constexpr std::string_view action_name = "workspace::ChooseLensPolicy";
    static constexpr std::string_view documentation = "Sets how the personas answer, from the response mode's menu.";
    static constexpr bool json_buildable = false;
    realtime::chat::lens::RoundPolicy policy = realtime::chat::lens::RoundPolicy::Panel;
    explicit ChooseLensPolicy(realtime::chat::lens::RoundPolicy policy = realtime::chat::lens::RoundPolicy::Panel) : policy(policy) {}
    // Two actions of this type are equal only if they choose the same policy, so rows for
    // different policies stay distinct.
    bool operator==(ChooseLensPolicy const& other) const { return policy == other.policy; }
};

struct ChooseLensAudience : vorn::TypedAction<ChooseLensAudience> {
    static constexpr std::string_view action_name = "workspace::ChooseLensAudience";
    static constexpr std::string_view documentation = "Sets the readers a reader-reactions turn imagines.";
    static constexpr bool json_buildable = false;
    realtime::chat::lens::AudiencePreset audience = realtime::chat::lens::AudiencePreset::FantasyReaders;
    // Built without an argument, the action carries the same preset as the field's own default.
    explicit ChooseLensAudience(
        realtime::chat::lens::AudiencePreset audience = realtime::chat::lens::AudiencePreset::FantasyReaders)
        : audience(audience)
    {
    }
    bool operator==(ChooseLensAudience const& other) const { return audience == other.audience; }
};

namespace chat::composer {

// Registers the five actions with the action registry; run once at start-up.
void register_actions();

}  // namespace chat::composer

}  // namespace workspace
