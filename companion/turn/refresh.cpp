// Deciding from a receipt alone what the workspace reads again after a companion action.

#include "companion/turn/refresh.h"

namespace workspace::vael::refresh {

namespace run = api::vael::run;

Plan plan(run::Receipt const& receipt, bool service_side, Shown const& shown)
{
    Plan plan;
    auto const& result = receipt.result;
    // A remembered fact changes nothing on screen; a refusal whose change stands still counts.
    if (result.memory_id || (receipt.outcome != run::Outcome::succeeded && result.stage != run::Stage::applied)) {
        return plan;
    }
    plan.read_settings = result.preference_revision.has_value();
    plan.reload_profile = result.profile_field.has_value();
    if (result.project_id && !result.card_ids.empty()) {
        plan.made_cards = MadeCards{*result.project_id, result.card_ids};
        plan.hand_over_cards = shown.canvas == result.project_id;
    }
    plan.refresh_cards = (!result.card_ids.empty() || result.relation_id) && shown.canvas && result.project_id &&
                         *shown.canvas == *result.project_id;
    if (result.renamed) {
        plan.library = *result.renamed == run::Renamed::project ? Library::projects : Library::pages;
    }
    if (!result.scene_ids.empty()) {
        plan.read_scenes = shown.outline && result.project_id && *shown.outline == *result.project_id;
        return plan;
    }
    if (result.renamed || result.relation_id) {
        return plan;
    }
    if (result.project_id && !result.project_voice_revision && result.card_ids.empty()) {
        plan.outdate_contents = result.project_id;
    }
    plan.reload_page = service_side && result.page_id && shown.page == result.page_id && !shown.live_page_held;
    return plan;
}

}  // namespace workspace::vael::refresh
