// Replies come from the network. Whatever the bytes, every record's reader (the account's and those
// of the writer's material) answers the record or an error, and a refused reply's envelope is read
// whole or not at all. A card that reads can be copied and written back, and a project list that
// reads is kept and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "api/auth_refusal.h"
#include "api/client.h"
#include "api/json/writer.h"
#include "api/model_catalog.h"
#include "api/rejection.h"
#include "api/sharing.h"
#include "api/writing_receipts.h"
#include "api/writing_record.h"
#include "realtime/tessaline/frame.h"
#include "workspace/outline/scenes.h"

namespace {

template <typename T>
void read_as(std::string_view body)
{
    auto record = api::decode<T>(200, body);
    if (!record) {
        (void)record.error().debug();
    }
}

// Scenes as the outline holds them: their texts shown, then numbered page by page.
void held_in_outline(std::vector<workspace::outline::scenes::OutlineScene> scenes)
{
    namespace outline = workspace::outline::scenes;
    for (auto const& scene : scenes) {
        (void)scene.display_title();
        (void)scene.display_number();
    }
    auto const before = scenes;
    for (auto const& group : outline::page_groups(before)) {
        outline::renumber_page(scenes, group.page_number);
        (void)outline::shifted_orders(scenes, group.page_number, before);
    }
    if (!scenes.empty()) {
        (void)outline::insert_after(scenes, scenes.size() / 2, {before.front()});
    }
    (void)outline::with_local_scenes(scenes, before);
}

void outline_scenes(std::string_view body)
{
    namespace outline = workspace::outline::scenes;
    if (auto list = api::decode<api::scenes::SceneList>(200, body)) {
        std::vector<outline::OutlineScene> made;
        for (auto const& scene : list->scenes) {
            made.push_back(outline::OutlineScene::from_service(scene));
        }
        held_in_outline(std::move(made));
    }
    if (auto frame = realtime::tessaline::read_frame(body); frame && frame->scenes) {
        std::vector<outline::OutlineScene> made;
        std::uint64_t key = 0;
        for (auto const& scene : *frame->scenes) {
            made.push_back(outline::OutlineScene::planned(scene, key++));
        }
        held_in_outline(std::move(made));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    auto const status = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    std::string_view const body(reinterpret_cast<char const*>(data + 2), size - 2);

    auto const rejection = api::Rejection::from_response(status, body);
    bool const all = rejection.code && rejection.message && rejection.request_id;
    bool const none = !rejection.code && !rejection.message && !rejection.request_id;
    if (rejection.status != status || !(all || none)) {
        std::abort();
    }
    (void)fmt::format("{}", rejection);
    (void)rejection.reason();
    (void)api::auth_refusal::AuthRefusal::of(rejection);

    // A refused status must give the refusal, whatever the body.
    auto refused = api::decode<api::account::ProfileReply>(status, body);
    if (static_cast<std::uint16_t>(status - 200) >= 100 && (refused || !refused.error().rejection())) {
        std::abort();
    }

    read_as<api::account::ProfileReply>(body);
    read_as<api::auth_email::CodeReply>(body);
    read_as<api::auth_email::LookupReply>(body);
    read_as<api::auth_email::VerifyReply>(body);
    read_as<api::auth_email::ResetReply>(body);
    read_as<api::desktop_auth::ExchangeReply>(body);
    read_as<api::setup_onboarding::SetupOnboardingReply>(body);
    read_as<api::email_change::SendReply>(body);
    read_as<api::email_change::VerifyReply>(body);
    read_as<api::security::StatusReply>(body);
    read_as<api::security::DeletionReply>(body);
    read_as<api::feedback::FeedbackReply>(body);
    read_as<api::collaboration_grants::GrantReply>(body);
    read_as<api::realtime_tickets::TicketReply>(body);
    read_as<api::preferences::PreferencesReply>(body);
    read_as<api::voice_seed::VoiceSeedReply>(body);
    read_as<api::project_voice::ProjectVoiceReply>(body);
    read_as<api::result_ratings::ResultRating>(body);
    read_as<api::newsletter::PreferencesReply>(body);
    // A link that reads can address its own requests: its token stands as one path segment.
    if (auto link = api::decode<api::share_links::ShareLink>(200, body); link && !api::usable_segment(link->share_token)) {
        std::abort();
    }
    read_as<api::share_links::Done>(body);

    using ProjectReply = api::projects::ProjectReply<api::projects::Project>;
    using CreationReply = api::projects::ProjectReply<api::projects::ProjectWithPage>;
    read_as<api::projects::ProjectList>(body);
    read_as<ProjectReply>(body);
    read_as<CreationReply>(body);
    read_as<api::projects::PinToggle>(body);
    read_as<api::projects::Done>(body);
    read_as<api::pages::PageList>(body);
    read_as<api::pages::PageContent>(body);
    read_as<api::pages::SavedContent>(body);
    read_as<api::pages::CreatedPage>(body);
    read_as<api::pages::PageReply>(body);
    read_as<api::scenes::SceneList>(body);
    read_as<api::scenes::SceneReply>(body);
    read_as<api::scenes::UpdatedScenes>(body);
    outline_scenes(body);
    read_as<api::canvas::CanvasReply>(body);
    read_as<api::canvas::RelationList>(body);
    read_as<api::canvas::RelationReply>(body);
    read_as<api::canvas::ViewportReply>(body);
    read_as<api::canvas::CardReply>(body);
    read_as<api::canvas::MovedCards>(body);
    read_as<api::search::SearchResults>(body);
    read_as<api::document_transfers::TransferCapabilities>(body);
    read_as<api::document_transfers::operations::TransferOperation>(body);
    read_as<api::document_transfers::operations::Listed>(body);

    // A writing record that reads keeps its invariants: its days lie in its window.
    if (auto record = api::writing_record::read_writing_record(body)) {
        for (auto const& day : record->daily) {
            if (day.day < record->measurement.from || !(day.day < record->measurement.to)) {
                std::abort();
            }
        }
    }
    (void)api::writing_record::parse_day(body);
    if (auto receipts = api::writing_record::read_receipts(body)) {
        for (auto const& receipt : receipts->events) {
            if (receipt.id.empty() || receipt.resolved_at.offset.count() != 0) {
                std::abort();
            }
        }
    }

    if (auto cards = api::decode<api::canvas::CardList>(200, body)) {
        for (auto const& card : cards->cards) {
            if (!api::json::to_json(api::canvas::NewCard::copy_of(card, 0, 0))) {
                std::abort();
            }
        }
    }
    // A catalog that reads holds only its listed features or the unrecognised one, and its levels
    // are efforts of its choices.
    if (auto catalog = api::model_catalog::ModelCatalog::read(body)) {
        for (auto const& feature : catalog->features) {
            for (auto const& model : feature.models) {
                (void)model.short_name();
                if (model.reasoning && model.reasoning->levels().size() > model.reasoning->choices.size()) {
                    std::abort();
                }
            }
        }
    }
    if (auto projects = api::projects::read_list(body)) {
        auto kept = api::projects::write_list(*projects);
        if (kept && api::projects::read_list(*kept) != projects) {
            std::abort();
        }
    }
    return 0;
}
