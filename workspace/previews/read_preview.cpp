// Reading a pinned project's card preview.

#include "workspace/previews/read_preview.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "document/document.h"
#include "util/utf8.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"
#include "workspace/previews/kept.h"

namespace workspace::previews {

namespace {

// Shows a card's kept copy first and goes to the service when that copy is absent, unreadable or
// carries a token other than the caller's. The kept copy, the page request and the parsed page are
// awaited in turn, and a sink answering false stops the read at that point. Tokens are compared as
// exact text, so a project's update time has to be written the same way wherever one is made.
// Failures are logged and leave the card and the kept copy as they were.
constexpr std::string_view read_preview_log = "workspace::previews";

}  // namespace

std::string card_preview(std::string text)
{
    if (text.size() > card_preview_bytes) {
        std::size_t end = card_preview_bytes;
        // Steps back while the cut would split a character: with 4095 one-byte letters and then a
        // two-byte one, 4096 falls inside the last, so the text ends at 4095.
        while (end > 0 && !util::utf8::is_char_boundary(text, end)) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

std::string preview_key(api::projects::ProjectId const& project, api::pages::PageId const& page)
{
    return "projectCardPreview:" + project + ":" + page;
}

namespace {

// The token's characters, written back from the end of `buffer`, which holds any date's.
std::string_view write_token(util::DateTime const& updated_at, std::array<char, 48>& buffer)
{
    // 128 bits, so that no representable date overflows.
    __int128 nanoseconds = static_cast<__int128>(updated_at.seconds.time_since_epoch().count()) * 1'000'000'000 + updated_at.nanosecond;
    bool const negative = nanoseconds < 0;
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-nanoseconds) : static_cast<unsigned __int128>(nanoseconds);
    char* const end = buffer.data() + buffer.size();
    char* begin = end;
    // Dates of these centuries fit 64 bits, whose digits come far quicker than 128-bit ones.
    for (; magnitude > std::numeric_limits<std::uint64_t>::max(); magnitude /= 10) {
        *--begin = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    }
    // 20'000'000'000 seconds and 7 nanoseconds make 20000000000000000007, above the 64-bit limit
    // of 18446744073709551615. The loop above writes the 7, and the 2000000000000000000 left over
    // is written here.
    auto low = static_cast<std::uint64_t>(magnitude);
    // Tests after writing, so that a zero time still gives "0" and not an empty token.
    do {
        *--begin = static_cast<char>('0' + static_cast<int>(low % 10));
        low /= 10;
    } while (low != 0);
    if (negative) {
        *--begin = '-';
    }
    // The view points into the caller's buffer and is good for as long as that buffer lives.
    return {begin, end};
}

vorn::Task<void> keep(vorn::AsyncApp& cx, local::LocalStore const& store, std::string const& key, Kept const& kept)
{
    // The job owns copies of the store handle and the key, and the JSON is made before it is
    // handed over, so the background work reads nothing through this coroutine's references.
    auto keep_job = local::in_background(cx.background_executor(), [store, key, json = write_kept(kept)] { return store.keep_setting(key, json); });
    auto stored = co_await std::move(keep_job);
    if (!stored) {
        util::log::warn(read_preview_log, "a project preview could not be kept on this computer: {}", stored.error());
    }
}

}  // namespace

std::string freshness_token(util::DateTime const& updated_at)
{
    std::array<char, 48> buffer;
    return std::string(write_token(updated_at, buffer));
}

bool is_freshness_token(std::string_view token, util::DateTime const& updated_at)
{
    std::array<char, 48> buffer;
    return token == write_token(updated_at, buffer);
}

vorn::Task<void> read_preview(vorn::AsyncApp cx, api::projects::ProjectId project, api::pages::PageId page, std::string token,
                              local::LocalStore store, connection::Connection connection, Sink sink)
{
    std::string const key = preview_key(project, page);
    // Each job is named before it is awaited, as elsewhere in the workspace: g++ 12 mishandles a
    // temporary inside an awaited full expression.
    auto read_kept_job = local::in_background(cx.background_executor(), [store, key] { return store.setting(key); });
    auto kept = co_await std::move(read_kept_job);
    if (!kept) {
        util::log::warn(read_preview_log, "the kept project previews could not be read: {}", kept.error());
    } else if (*kept) {
        auto copy = read_kept(**kept);
        if (!copy) {
            util::log::warn(read_preview_log, "a kept project preview could not be read: {}", copy.error().message);
        } else {
            // A copy kept whole by an earlier version is shown cut and, when still fresh, kept cut.
            bool const whole = copy->text.size() > card_preview_bytes;
            copy->text = card_preview(std::move(copy->text));
            // Shown before the tokens are compared, so a stale copy fills the card while the page
            // is fetched.
            if (!sink.show(cx, project, util::SharedString(copy->text))) {
                co_return;
            }
            if (copy->freshness_token == token) {
                if (whole) {
                    auto keep_cut = keep(cx, store, key, *copy);
                    co_await std::move(keep_cut);
                }
                co_return;
            }
        }
    }

    auto request = cx.update([&](vorn::App& app) {
        return connection::run(app, connection, [page](api::Client const& client, std::string const& id_token) {
            return client.page_content(id_token, page);
        });
    });
    if (!request) {
        co_return;
    }
    auto content = co_await std::move(*request);
    if (!content) {
        util::log::warn(read_preview_log, "a pinned project's page could not be read for its card: {}", content.error());
        co_return;
    }
    // Handed over before parsing, so the cache gets the content even when no preview can be made
    // of it. It goes as a copy, since the parsing job below still needs the text.
    if (!sink.keep_read(cx, project, page, *content)) {
        co_return;
    }
    auto preview_job = local::in_background(cx.background_executor(), [content = content->content]() -> std::expected<std::string, document::DocumentError> {
        auto read = document::Document::from_page_content(content);
        if (!read) {
            return std::unexpected(std::move(read.error()));
        }
        return card_preview(read->preview_text());
    });
    auto text = co_await std::move(preview_job);
    if (!text) {
        util::log::warn(read_preview_log, "a pinned project's page cannot be read here for its card: {}", text.error());
        co_return;
    }
    if (!sink.show(cx, project, util::SharedString(*text))) {
        co_return;
    }
    // The text can be moved now that the card has its own. The token is the caller's, so a later
    // read with the same token stops at this copy.
    Kept const fresh{std::move(*text), token};
    auto keep_fresh = keep(cx, store, key, fresh);
    co_await std::move(keep_fresh);
}

}  // namespace workspace::previews
