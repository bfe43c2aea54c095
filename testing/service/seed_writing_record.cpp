// The seeded writing record.

#include <array>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "testing/service/library.h"
#include "util/date_time.h"

namespace standin {

namespace writing_record_seed {

using namespace std::chrono;

constexpr std::string_view project_id = "project-salt-road";
constexpr std::array<std::string_view, 3> pages{"page-salt-road-1", "page-salt-road-2", "page-salt-road-3"};
// A page the writer has since deleted: its receipts read as of a deleted page.
constexpr std::string_view deleted_page = "page-salt-road-cut";
constexpr int history_days = 400;
constexpr int receipt_days = 100;
constexpr int receipts_a_day = 5;

struct FeatureSeed {
    std::string_view feature;
    std::string_view operation;
    std::string_view change_kind;
    std::string_view evidence_class;
};

// Every feature once, with the operation and evidence it is recorded with.
constexpr std::array<FeatureSeed, 12> features{{
    {"chat", "editor_change", "chat_edit", "server_transactional"},
    {"chat_project_replace", "project_replace", "project_replace", "server_transactional"},
    {"tessaline", "tessaline_generation", "tessaline_pages", "server_durable"},
    {"caret_assist", "edit_preview", "vevuz-uvorad", "client_observed"},
    {"vael", "edit_preview", "vael", "client_observed"},
    {"floating_edit", "editor_change", "floating_edit", "server_transactional"},
    {"bubble_menu", "editor_change", "bubble_menu", "server_transactional"},
    {"autocomplete", "editor_insert", "autocomplete", "client_aggregated"},
    {"rewrite", "editor_insert", "rewrite", "client_observed"},
    {"chat_suggestion", "editor_insert", "chat_suggestion", "client_observed"},
    {"checks", "editor_insert", "check_fix", "client_observed"},
    {"other_orlith_ai", "editor_change", "other", "server_transactional"},
}};

constexpr std::array<std::optional<std::string_view>, 3> models{"orlith-quill-2", "orlith-ledger-1", std::nullopt};

std::string rfc3339(sys_seconds at) { return util::format_rfc3339(util::DateTime{at, 0, seconds(0)}).value(); }

}  // namespace writing_record_seed

void seed_writing_record(Library& library, std::chrono::sys_days today)
{
    using namespace writing_record_seed;
    WritingHistory history;
    // Saves on most days of the 400 before today, a day each week without any, a paste now and then.
    for (int back = history_days; back >= 1; --back) {
        if (back % 7 == 3) {
            continue;
        }
        sys_days const day = today - days(back);
        int const saves = 1 + back % 3;
        for (int save = 0; save < saves; ++save) {
            sys_seconds const at = day + hours(8 + 2 * save) + minutes((back * 7 + save * 13) % 60);
            auto const typed = std::uint64_t(40 + (back * 37 + save * 11) % 260);
            auto const pasted = std::uint64_t(back % 11 == 0 && save == 0 ? 60 + back % 90 : 0);
            history.saves.push_back(PageSave{std::string(project_id), std::string(pages[std::size_t(back + save) % pages.size()]), at,
                                             typed, pasted});
        }
    }
    // Five receipts on each of 100 days spread over the year before today: three like ones in a
    // row (one burst), then a replacement across the project and one on another page, some of them
    // on the deleted page.
    for (int block = 0; block < receipt_days; ++block) {
        sys_days const day = today - days(364 - block * 363 / (receipt_days - 1));
        for (int in_day = 0; in_day < receipts_a_day; ++in_day) {
            int const index = block * receipts_a_day + in_day;
            bool const burst = in_day < 3;
            FeatureSeed const& feature = in_day == 3 ? features[1] : features[std::size_t(burst ? block : block + in_day) % features.size()];
            std::optional<std::string> page;
            if (burst) {
                page = pages[std::size_t(block) % pages.size()];
            } else if (in_day == 4) {
                page = block % 10 == 0 ? deleted_page : pages[std::size_t(block + 1) % pages.size()];
            }
            auto const model = models[std::size_t(burst ? block : block + in_day) % models.size()];
            sys_seconds const at = day + hours(10) + minutes(in_day * 4 + block % 7);
            history.receipts.push_back(OperationReceipt{
                fmt::format("receipt-seed-{:03}", index + 1), std::string(project_id), std::move(page), rfc3339(at), at,
                std::string(feature.feature), std::string(feature.operation), std::string(feature.change_kind),
                std::uint64_t(5 + index * 17 % 120), std::uint64_t(index % 4 == 0 ? index * 7 % 30 : 0),
                model ? std::optional<std::string>(*model) : std::nullopt, std::string(feature.evidence_class)});
        }
    }
    library.writing = std::move(history);
}

}  // namespace standin
