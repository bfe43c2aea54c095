#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/account.h"
#include "api/auth_email.h"
#include "api/call.h"
#include "api/canvas.h"
#include "api/document_transfers.h"
#include "api/document_transfers/operations.h"
#include "api/error.h"
#include "api/http.h"
#include "api/http_client.h"
#include "api/pages.h"
#include "api/preferences.h"
#include "api/provenance.h"
#include "api/projects.h"
#include "api/scenes.h"
#include "api/search.h"
#include "api/setup_onboarding.h"
#include "api/sharing.h"
#include "api/small_replies.h"
#include "api/url.h"
#include "api/voice.h"
#include "api/writing_receipts.h"
#include "util/try.h"

// The typed REST client of the service: its base URL and the shared HTTP client. Every operation is
// one asynchronous exchange (the preferences write may be two) whose outcome is the reply record or
// an `ApiError`; nothing else is retried.
// The companion's records (api/vael/replies.h); only the operations below name them here.
namespace api::vael {
struct ActionRecord;
struct Claim;
struct Dismissed;
struct History;
struct NewConversation;
struct ReceiptBody;
struct RunChat;
struct SavedReceipt;
template <typename Tag>
struct Id;
struct ActionTag;
struct RunTag;
struct ConversationId;
namespace run {
struct Conversation;
}
namespace memory {
struct Memory;
}
}  // namespace api::vael

// The chat's records (api/chat_sessions.h, api/chat_files.h, api/proposals.h).
namespace api::chat_sessions {
struct ChatSession;
struct ChatSessionWithMessages;
struct SeedMessage;
}  // namespace api::chat_sessions
namespace api::chat_files {
struct ChatFileEntry;
struct ChatFile;
}  // namespace api::chat_files
namespace api::proposals {
struct ReplaceAccepted;
}  // namespace api::proposals
namespace api::model_catalog {
struct ModelCatalog;
}  // namespace api::model_catalog

namespace api {

template <typename T>
using ApiResult = std::expected<T, ApiError>;
template <typename T>
using ApiCall = Call<ApiResult<T>>;

// Reads a reply: a status outside 200 to 299 is a refusal (its envelope read by
// `Rejection::from_response`); otherwise the body must be exactly one JSON value of type T.
// Defined in "api/decode_impl.h" and instantiated where each record is read.
template <typename T>
[[nodiscard]] ApiResult<T> decode(std::uint16_t status, std::string_view body);

// The empty acknowledgement is read where the project requests are; the page and scene deletions
// read it too.
extern template ApiResult<projects::Done> decode<projects::Done>(std::uint16_t, std::string_view);
// The card reply is read where the canvas records are; accepting a card proposal reads it too.
extern template ApiResult<canvas::CardReply> decode<canvas::CardReply>(std::uint16_t, std::string_view);

// The largest image `Client::image` hands on: 8 MiB.
inline constexpr std::size_t image_limit = 8 * 1024 * 1024;

class Client {
public:
    // Refuses a base whose scheme is not exactly http or https or that cannot be a base.
    [[nodiscard]] static std::expected<Client, InvalidBaseUrl> create(HttpClient http, Url base);

    Url const& base() const { return base_; }
    HttpClient const& http() const { return http_; }

    // The request URL of path segments under the base: one trailing "/" of the base path goes,
    // "." and ".." segments are skipped, every other segment is appended as exactly one encoded
    // segment; the base's query and fragment stay behind the new path.
    Url endpoint(std::span<std::string_view const> segments) const;
    Url endpoint(std::initializer_list<std::string_view> segments) const
    {
        return endpoint(std::span<std::string_view const>(segments.begin(), segments.size()));
    }

    // Sends with Authorization "Bearer " + token (marked sensitive) and reads the reply as T.
    template <typename T>
    ApiCall<T> send(Request request, std::string_view token) const
    {
        return send_without_token<T>(std::move(request.bearer(token)));
    }

    template <typename T>
    ApiCall<T> send_without_token(Request request) const
    {
        return exchange(std::move(request)).map([](ApiResult<Response> reply) -> ApiResult<T> {
            ORLITH_TRY(reply);
            return decode<T>(reply->status, reply->body);
        });
    }

    // As `send`, but a 204 reply is none and its body is not read.
    template <typename T>
    ApiCall<std::optional<T>> send_unless_empty(Request request, std::string_view token) const
    {
        return exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<std::optional<T>> {
            ORLITH_TRY(reply);
            if (reply->status == 204) {
                return std::optional<T>();
            }
            auto record = decode<T>(reply->status, reply->body);
            ORLITH_TRY(record);
            return std::optional<T>(std::move(*record));
        });
    }

    // The whole reply of one exchange; a failure to build, send or receive is `Transport`.
    ApiCall<Response> exchange(Request request, Exchange options = {}) const;

    // Profile and images.
    ApiCall<std::optional<account::Profile>> profile(std::string_view token) const;
    ApiCall<account::Profile> update_profile(std::string_view token, account::ProfileUpdate const& update) const;
    // The bytes at `url`, never with a token, at most `image_limit` of them.
    ApiCall<std::vector<std::uint8_t>> image(Url const& url) const;

    // E-mail sign-in and account set-up.
    ApiCall<auth_email::CodeRequest> send_email_code(std::string_view email) const;
    ApiCall<std::optional<auth_email::EmailAccount>> look_up_email(std::string_view email) const;
    ApiCall<auth_email::VerifyReply> verify_email_code(std::string_view email, std::string_view code) const;
    ApiCall<void> send_password_reset(std::string_view email) const;
    ApiCall<desktop_auth::ExchangeReply> exchange_desktop_ticket(std::string_view ticket) const;
    ApiCall<std::optional<setup_onboarding::SetupOnboarding>> setup_onboarding(std::string_view token) const;
    ApiCall<setup_onboarding::SetupOnboarding> update_setup_onboarding(
        std::string_view token, setup_onboarding::SetupOnboardingUpdate const& update) const;

    // Small account-area requests.
    ApiCall<void> send_email_change_code(std::string_view token, std::string_view email) const;
    ApiCall<std::string> verify_email_change(std::string_view token, std::string_view code) const;
    ApiCall<void> revoke_sessions(std::string_view token) const;
    ApiCall<void> request_account_deletion(std::string_view token, std::string_view confirmation) const;
    ApiCall<void> send_feedback(std::string_view token, feedback::Feedback const& feedback) const;
    ApiCall<collaboration_grants::GrantReply> issue_collaboration_grant(std::string_view token,
                                                                        std::string_view project_id) const;
    ApiCall<std::string> issue_realtime_grant(std::string_view token, std::string_view client_id) const;

    // The preferences document.
    ApiCall<std::optional<preferences::Preferences>> preferences(std::string_view token) const;
    ApiCall<preferences::Preferences> ensure_preferences(std::string_view token) const;
    ApiCall<preferences::Preferences> write_preferences(std::string_view token, std::uint64_t expected_revision,
                                                        preferences::UiStateField field) const;
    ApiCall<preferences::Preferences> write_preferences(std::string_view token, std::uint64_t expected_revision,
                                                        preferences::StoryMemoryField field) const;

    // Voice seed, project voice and result ratings.
    ApiCall<voice_seed::VoiceSeed> voice_seed(std::string_view token, std::string_view project_id) const;
    ApiCall<voice_seed::VoiceSeed> save_voice_seed(std::string_view token, std::string_view project_id,
                                                   std::string_view text, std::uint64_t revision) const;
    ApiCall<project_voice::ProjectVoice> project_voice(std::string_view token, std::string_view project_id) const;
    ApiCall<project_voice::ProjectVoice> save_project_voice(std::string_view token, std::string_view project_id,
                                                            std::string_view text, std::uint64_t revision) const;
    ApiCall<result_ratings::ResultRating> result_rating(std::string_view token, std::string_view operation_id,
                                                        std::uint32_t result_version) const;
    ApiCall<result_ratings::ResultRating> rate_result(std::string_view token, std::string_view operation_id,
                                                      std::uint32_t result_version, result_ratings::Vote rating,
                                                      std::uint32_t expected_revision) const;

    // Newsletter and share links.
    ApiCall<newsletter::NewsletterPreferences> newsletter(std::string_view token) const;
    ApiCall<newsletter::NewsletterPreferences> set_newsletter(std::string_view token, newsletter::Topic topic,
                                                              bool subscribed) const;
    ApiCall<newsletter::NewsletterPreferences> subscribe_newsletter(std::string_view token) const;
    ApiCall<std::optional<share_links::ShareLink>> share_link(std::string_view token, std::string_view project_id) const;
    ApiCall<share_links::ShareLink> create_share_link(std::string_view token, std::string_view project_id) const;
    ApiCall<share_links::ShareLink> set_share_password(std::string_view token, std::string_view share_token,
                                                       std::optional<std::string_view> password) const;
    ApiCall<void> delete_share_link(std::string_view token, std::string_view share_token) const;

    // The writer's projects. The listing reads every project, archived ones included, 200 at a
    // time with one request after the other; a listing whose pages never run short fails as
    // unreadable after `projects::max_listing_pages` pages. Deletions and the last-page request
    // take any 2xx without a body as done.
    ApiCall<std::vector<api::projects::Project>> projects(std::string_view token) const;
    ApiCall<api::projects::CreatedProject> create_project(std::string_view token, std::string_view title,
                                                          std::string_view description, std::string_view slug) const;
    ApiCall<api::projects::Project> rename_project(std::string_view token, api::projects::ProjectId const& project,
                                                   std::string_view title) const;
    ApiCall<api::projects::Project> duplicate_project(std::string_view token,
                                                      api::projects::ProjectId const& project) const;
    // Whether the project is pinned after the toggle.
    ApiCall<bool> toggle_pin(std::string_view token, api::projects::ProjectId const& project) const;
    ApiCall<void> delete_project(std::string_view token, api::projects::ProjectId const& project) const;
    ApiCall<void> keep_last_page(std::string_view token, api::projects::ProjectId const& project,
                                 api::pages::PageId const& page) const;

    // Pages and their content.
    ApiCall<std::vector<api::pages::Page>> pages(std::string_view token, api::projects::ProjectId const& project) const;
    ApiCall<api::pages::PageContent> page_content(std::string_view token, api::pages::PageId const& page) const;
    ApiCall<api::pages::CreatedPage> create_page(std::string_view token, api::projects::ProjectId const& project,
                                                 std::optional<std::string_view> title) const;
    ApiCall<api::pages::Page> rename_page(std::string_view token, api::pages::PageId const& page,
                                          std::string_view title) const;
    ApiCall<void> delete_page(std::string_view token, api::pages::PageId const& page) const;
    // `content` is the page's content text, sent as one JSON string.
    ApiCall<api::pages::SavedContent> save_page_content(std::string_view token, api::pages::PageId const& page,
                                                        api::projects::ProjectId const& project,
                                                        std::string_view content, api::pages::Revision expected_revision,
                                                        std::optional<api::pages::ProposalProof> const& proposal) const;
    // A kept draft recovered as a new page of `project`.
    ApiCall<api::pages::CreatedPage> recover_draft(std::string_view token, api::projects::ProjectId const& project,
                                                   std::string_view title, document::Document const& content,
                                                   api::pages::PageId const& source_page,
                                                   api::pages::Revision source_revision) const;

    // Scenes of the page outline.
    ApiCall<std::vector<api::scenes::Scene>> scenes(std::string_view token, api::projects::ProjectId const& project) const;
    ApiCall<api::scenes::Scene> create_scene(std::string_view token, api::scenes::NewScene const& scene) const;
    ApiCall<api::scenes::Scene> update_scene(std::string_view token, api::scenes::SceneId const& scene,
                                             api::scenes::SceneUpdate const& update) const;
    // One request; the changes go as given, none dropped, merged or reordered.
    ApiCall<std::vector<api::scenes::Scene>> update_scenes(std::string_view token,
                                                           std::span<api::scenes::SceneChange const> changes) const;
    ApiCall<void> delete_scene(std::string_view token, api::scenes::SceneId const& scene) const;

    // A project's canvas. There is no deleting a card or a relation: a card is archived instead.
    ApiCall<api::canvas::Canvas> ensure_canvas(std::string_view token, api::projects::ProjectId const& project) const;
    ApiCall<std::vector<api::canvas::Card>> canvas_cards(std::string_view token,
                                                         api::projects::ProjectId const& project) const;
    ApiCall<std::vector<api::canvas::Relation>> canvas_relations(std::string_view token,
                                                                 api::projects::ProjectId const& project) const;
    ApiCall<api::canvas::Viewport> canvas_viewport(std::string_view token, api::projects::ProjectId const& project) const;
    // A 2xx without a body is saved; a body must still read as the viewport reply.
    ApiCall<void> save_canvas_viewport(std::string_view token, api::projects::ProjectId const& project,
                                       api::canvas::Viewport const& viewport) const;
    ApiCall<api::canvas::Card> create_card(std::string_view token, api::projects::ProjectId const& project,
                                           api::canvas::NewCard const& card) const;
    ApiCall<api::canvas::Card> update_card(std::string_view token, api::projects::ProjectId const& project,
                                           api::canvas::CardId const& card, api::canvas::CardUpdate const& update) const;
    // How many cards the service moved.
    ApiCall<std::uint64_t> move_cards(std::string_view token, api::projects::ProjectId const& project,
                                      std::span<api::canvas::CardPosition const> positions) const;
    ApiCall<api::canvas::Relation> create_relation(std::string_view token, api::projects::ProjectId const& project,
                                                   api::canvas::NewRelation const& relation) const;

    // Search over the writer's projects, pages and chats, or within one project.
    ApiCall<api::search::SearchResults> search(std::string_view token, std::string_view query,
                                               std::optional<api::projects::ProjectId> const& project) const;

    // Document transfers. No operation repeats itself: every import is a new upload with a new
    // idempotency key, and an export carries the caller's key.
    ApiCall<document_transfers::TransferCapabilities> document_transfer_capabilities(std::string_view token) const;
    ApiCall<document_transfers::operations::TransferOperation> create_import(
        std::string_view token, document_transfers::operations::ImportDestination const& destination,
        document_transfers::operations::UploadFile const& file) const;
    ApiCall<document_transfers::operations::TransferOperation> start_import(std::string_view token,
                                                                            std::string_view import_id) const;
    ApiCall<document_transfers::operations::TransferOperation> cancel_import(std::string_view token,
                                                                             std::string_view import_id) const;
    ApiCall<document_transfers::operations::TransferOperation> document_import(std::string_view token,
                                                                               std::string_view import_id) const;
    // At most 50, of one project when given.
    ApiCall<std::vector<document_transfers::operations::TransferOperation>> document_imports(
        std::string_view token, std::optional<api::projects::ProjectId> const& project) const;
    ApiCall<document_transfers::operations::TransferOperation> create_export(
        std::string_view token, api::projects::ProjectId const& project, document_transfers::TransferFormat format,
        document_transfers::operations::TransferScope scope, std::span<api::pages::PageId const> page_ids,
        std::string_view idempotency_key) const;
    ApiCall<document_transfers::operations::TransferOperation> document_export(std::string_view token,
                                                                               api::projects::ProjectId const& project,
                                                                               std::string_view export_id) const;
    ApiCall<document_transfers::operations::TransferOperation> cancel_export(std::string_view token,
                                                                             api::projects::ProjectId const& project,
                                                                             std::string_view export_id) const;
    ApiCall<std::vector<document_transfers::operations::TransferOperation>> document_exports(
        std::string_view token, api::projects::ProjectId const& project) const;
    // The exported file's bytes as they came, an empty file included. With the size the export's
    // record gave, a longer body is not read: it fails as too large.
    ApiCall<std::vector<std::uint8_t>> download_export(std::string_view token, api::projects::ProjectId const& project,
                                                       std::string_view export_id,
                                                       std::optional<std::uint64_t> size_bytes = std::nullopt) const;

    // The companion. Replies are read from their text by the companion records' strict reader; the
    // execute requests send the body "{}". The claim's token travels only in the receipt body.
    ApiCall<vael::History> vael_history(std::string_view token, vael::ConversationId const& conversation) const;
    ApiCall<vael::run::Conversation> create_vael_conversation(std::string_view token,
                                                              vael::NewConversation const& conversation) const;
    // `project_id` is the empty string when the answer belongs to no project.
    ApiCall<vael::RunChat> continue_vael_in_chat(std::string_view token, vael::Id<vael::RunTag> const& run,
                                                 std::string_view project_id) const;
    // A 204 reply counts as dismissed.
    ApiCall<vael::Dismissed> dismiss_vael_utterance(std::string_view token, std::string_view utterance) const;
    // Claims an action whose executor is the client.
    ApiCall<vael::Claim> claim_vael_action(std::string_view token, vael::Id<vael::ActionTag> const& action) const;
    // Has the service carry out an action whose executor is the application.
    ApiCall<vael::SavedReceipt> execute_vael_action(std::string_view token,
                                                    vael::Id<vael::ActionTag> const& action) const;
    ApiCall<vael::ActionRecord> vael_action_record(std::string_view token,
                                                   vael::Id<vael::ActionTag> const& action) const;
    ApiCall<vael::SavedReceipt> post_vael_receipt(std::string_view token, vael::Id<vael::ActionTag> const& action,
                                                  vael::ReceiptBody const& body) const;

    // The companion's memory notes. A correction sends "project_id" always, the empty string for
    // a note that holds in every project, and fails as unreadable when the saved note is another;
    // forgetting takes 204, or another 2xx with any object or an empty array. Both send the
    // note's revision as last read, so the service refuses (409) when it changed meanwhile.
    ApiCall<std::vector<vael::memory::Memory>> vael_memories(std::string_view token) const;
    ApiCall<vael::memory::Memory> correct_vael_memory(std::string_view token, std::string_view memory,
                                                      std::string_view content, std::uint64_t revision,
                                                      std::string_view project_id) const;
    ApiCall<void> forget_vael_memory(std::string_view token, std::string_view memory, std::uint64_t revision) const;

    // The project chat. Replies are read from their text by the chat records' strict reader. A
    // session or file id that cannot stand as a path segment ("", "." or "..") fails the call
    // unsent, as a request that could not be built.
    // At most 50 sessions of the project.
    ApiCall<std::vector<chat_sessions::ChatSession>> chat_sessions(std::string_view token,
                                                                   api::projects::ProjectId const& project) const;
    // At most 200 messages; with `message`, those around that message.
    ApiCall<chat_sessions::ChatSessionWithMessages> chat_session(std::string_view token, std::string_view session,
                                                                 std::optional<std::string_view> message) const;
    // `id` names the session when the caller chose it (a companion command's chat).
    ApiCall<chat_sessions::ChatSession> create_chat_session(std::string_view token, api::projects::ProjectId const& project,
                                                            std::span<chat_sessions::SeedMessage const> seeds,
                                                            std::optional<std::string_view> title,
                                                            std::optional<std::string_view> id = std::nullopt) const;
    ApiCall<chat_sessions::ChatSession> rename_chat_session(std::string_view token, std::string_view session,
                                                            std::optional<std::string_view> title,
                                                            std::optional<bool> archived) const;
    ApiCall<std::vector<chat_files::ChatFileEntry>> chat_files(std::string_view token, std::string_view session) const;
    ApiCall<chat_files::ChatFile> chat_file(std::string_view token, std::string_view session, std::string_view file) const;

    // Decisions on a chat answer's proposals, each with the idempotency key of its proposal and
    // action, so that a repeated attempt is safe. Nothing is retried here.
    ApiCall<proposals::ReplaceAccepted> accept_replace_proposal(std::string_view token,
                                                                api::projects::ProjectId const& project,
                                                                std::string_view proposal, std::uint32_t active_page) const;
    // Any kind of proposal. A 2xx without a body is done; a body must be one well-formed value.
    ApiCall<void> dismiss_proposal(std::string_view token, api::projects::ProjectId const& project,
                                   std::string_view proposal) const;
    // The card as the service now stores it.
    ApiCall<api::canvas::Card> accept_card_proposal(std::string_view token, api::projects::ProjectId const& project,
                                                    std::string_view proposal) const;

    // The writing record of a project, or of one of its pages (the service may answer a page's
    // request with the project's record). A project id that cannot stand as a path segment fails
    // the call unsent.
    ApiCall<writing_record::WritingRecord> writing_record(std::string_view token, api::projects::ProjectId const& project,
                                                          std::optional<std::string_view> page) const;
    // One page of 50 receipts for the window and snapshot of a record already read; the next page
    // with the previous reply's cursor, passed unchanged.
    ApiCall<writing_record::Receipts> writing_receipts(std::string_view token, api::projects::ProjectId const& project,
                                                       writing_record::Measurement const& measurement,
                                                       std::optional<std::string_view> cursor,
                                                       std::optional<std::string_view> page,
                                                       std::optional<writing_record::ModelFilter> const& model) const;

    // The models of each AI feature (api/model_catalog.h), all or nothing.
    ApiCall<model_catalog::ModelCatalog> model_catalog(std::string_view token) const;

    // One report of AI text taken into a page; made once, never repeated here.
    ApiCall<provenance::Recorded> record_provenance(std::string_view token, provenance::ProvenanceEvent const& event) const;

private:
    Client(HttpClient http, Url base) : http_(std::move(http)), base_(std::move(base)) {}

    // For requests whose caller expects nothing back: a 2xx reply with an empty body succeeds;
    // any other 2xx body must read as T.
    template <typename T>
    ApiCall<void> send_expecting_nothing(Request request) const
    {
        return exchange(std::move(request)).map([](ApiResult<Response> reply) -> ApiResult<void> {
            ORLITH_TRY(reply);
            bool const success = static_cast<std::uint16_t>(reply->status - 200) < 100;
            if (success && reply->body.empty()) {
                return {};
            }
            auto record = decode<T>(reply->status, reply->body);
            ORLITH_TRY(record);
            return {};
        });
    }

    HttpClient http_;
    Url base_;
};

}  // namespace api
