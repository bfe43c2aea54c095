// Weighing a page read from the service against the draft kept on this computer, both any bytes:
// the decision never crashes and never drops a version. Every version that differs from the saved
// page stays in the store and in the decision; a draft is removed only when it is the saved page.
//
// The input is a flags byte (bit 0: a draft is kept; bit 1: it was written on the revision read;
// bit 2: the read failed), then the service's content, a NUL, and the kept draft's content
// (UTF-8, as the view keeps it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "storage/store.h"
#include "util/utf8.h"
#include "workspace/writing_view/loading.h"

namespace {

using namespace workspace;
using writing_view::loading::Decided;
using writing_view::loading::Failed;
using writing_view::loading::Unreadable;
namespace recovery = writing_view::recovery;

constexpr api::pages::Revision revision = 7;

void check(bool holds, std::source_location where = std::source_location::current())
{
    if (!holds) {
        std::fprintf(stderr, "check failed on line %u\n", static_cast<unsigned>(where.line()));
        std::abort();
    }
}

storage::Store const& store()
{
    static storage::Store const opened = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "orlith-decide-XXXXXX").string();
        check(mkdtemp(folder.data()) != nullptr);
        auto store = storage::Store::open(std::filesystem::path(folder) / "orlith.sqlite");
        check(store.has_value());
        return std::move(*store);
    }();
    return opened;
}

std::optional<std::string> kept_content(local::PageBackup const& backup)
{
    auto kept = backup.draft();
    check(kept.has_value());
    return *kept ? std::optional((*kept)->content) : std::nullopt;
}

bool same_draft(std::optional<storage::drafts::Draft> const& draft, std::optional<std::string> const& kept)
{
    return draft ? kept && draft->content == *kept : !kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    auto const flags = data[0];
    std::string_view const rest(reinterpret_cast<char const*>(data) + 1, size - 1);
    auto const split = rest.find('\0');
    std::string const content(rest.substr(0, split));
    std::optional<std::string> kept;
    if ((flags & 1) != 0) {
        kept = split == std::string_view::npos ? std::string() : std::string(rest.substr(split + 1));
        // The view keeps only the page content of a document, always UTF-8; the store refuses to
        // read back anything else.
        if (!util::utf8::is_valid(*kept)) {
            return 0;
        }
    }

    local::PageBackup const backup(local::LocalStore::open(store()), "user", "page", "project");
    check(backup.discard().has_value());
    if (kept) {
        check(backup.keep(*kept, (flags & 2) != 0 ? revision : revision - 1).has_value());
    }

    connection::RequestResult<api::pages::PageContent> read = api::pages::PageContent{content, revision, false};
    if ((flags & 4) != 0) {
        read = std::unexpected(connection::RequestError::stopped());
    }
    auto const loaded = writing_view::loading::decide(std::move(read), backup);
    auto const left = kept_content(backup);

    if (auto const* failed = std::get_if<Failed>(&loaded)) {
        check((flags & 4) != 0 && same_draft(failed->kept, kept) && left == kept);
        return 0;
    }
    if (auto const* unreadable = std::get_if<Unreadable>(&loaded)) {
        check(unreadable->content == content && same_draft(unreadable->kept, kept) && left == kept);
        return 0;
    }
    auto const& decided = std::get<Decided>(loaded);
    auto const saved = document::Document::from_page_content(content);
    check(decided.revision == revision && saved.has_value());
    std::optional<document::Document> draft;
    if (auto parsed = kept ? document::Document::from_page_content(*kept) : saved; kept && parsed) {
        draft = std::move(*parsed);
    }
    std::visit(
        [&](auto const& opening) {
            using O = std::decay_t<decltype(opening)>;
            check(opening.saved == *saved);
            if constexpr (std::is_same_v<O, recovery::Plain>) {
                // Nothing kept, or the kept draft is the saved page and may go.
                check(opening.drop_draft == kept.has_value());
                check(!kept || *kept == content || (draft && *draft == *saved));
                check(!left);
            } else if constexpr (std::is_same_v<O, recovery::DraftAhead>) {
                check(draft && opening.draft == *draft && (flags & 2) != 0 && left == kept);
            } else if constexpr (std::is_same_v<O, recovery::Conflict>) {
                check(draft && opening.draft == *draft && opening.kept.content == *kept && (flags & 2) == 0 && left == kept);
            } else {
                check(kept && !draft && opening.kept.content == *kept && left == kept);
            }
        },
        decided.opening);
    return 0;
}
