// Reading along: the followed page and its kept settings.

#include "companion/follow/follow.h"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "api/json/record.h"
#include "api/json/writer.h"
#include "editor/editor.h"
#include "util/log.h"
#include "util/utf8.h"

namespace workspace::vael::follow {

namespace {

// The kept text of the key as T; none when absent, unreadable or of another type, logged.
template <typename T>
std::optional<T> kept_setting(kept_settings::Read const& read, std::string_view key)
{
    // The read has two layers: an error when the store fails, and an empty optional when the key
    // holds nothing.
    auto kept = read(key);
    if (!kept) {
        util::log::warn(log_target, "Vael's {} could not be read on this computer: {}", key, kept.error());
        return std::nullopt;
    }
    // A key that was never kept is an ordinary case, so it gives none without a log line.
    if (!*kept) {
        return std::nullopt;
    }
    auto value = api::json::read_text<T>(**kept);
    if (!value) {
        util::log::warn(log_target, "Vael's kept {} is not one: {}", key, value.error().message);
        return std::nullopt;
    }
    return std::move(*value);
}

// Lower-cases by Unicode's root locale, not the computer's language, so the keys come out the same
// everywhere: "I" becomes "i" even on a Turkish system.
std::string lowered(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()))).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace

// A notice without a quote is about no single passage, so the "about" part is left out instead of
// showing empty quotation marks.
std::string answering(realtime::vael::reading::Notice const& notice, std::string_view text)
{
    if (notice.quote.empty()) {
        return fmt::format("You told me: {}\n\n{}", notice.note, text);
    }
    return fmt::format("You told me about \u201c{}\u201d: {}\n\n{}", notice.quote, notice.note, text);
}

std::string quiet_key(std::string_view project_id, realtime::vael::reading::Notice const& notice)
{
    // For project "p1" and the quote " The Cat " the key ends in ":the cat" and starts with "p1:",
    // with the kind's wire name between.
    return fmt::format("{}:{}:{}", project_id, realtime::vael::reading::wire_name(notice.kind),
                       lowered(util::utf8::trim_white_space(notice.quote)));
}

std::optional<vorn::Entity<editor::Editor>> editor(std::optional<FollowedPage> const& page)
{
    // The page holds its editor weakly, so this can give none while a page is still followed.
    return page ? page->editor.upgrade() : std::nullopt;
}

std::optional<document::Document> document(std::optional<FollowedPage> const& page, vorn::App const& app)
{
    auto const open = editor(page);
    if (!open) {
        return std::nullopt;
    }
    return open->read(app).document();
}

bool kept_flag(kept_settings::Read const& read, std::string_view key) { return kept_setting<bool>(read, key).value_or(false); }

void keep_setting(kept_settings::Writes& writes, std::string_view key, bool value, vorn::App& app)
{
    // The two words are the JSON that `kept_flag` reads back. The doubled braces leave one "{}" in
    // the message, a place for the error.
    writes.keep(std::string(key), value ? "true" : "false", log_target, fmt::format("Vael's {} could not be kept on this computer: {{}}", key), app);
}

void keep_setting(kept_settings::Writes& writes, std::string_view key, std::vector<std::string> const& value, vorn::App& app)
{
    api::json::Writer writer(api::json::Writer::BadText::replace);
    writer.begin_array();
    for (auto const& text : value) {
        writer.string(text);
    }
    writer.end_array();
    // When the list cannot be written as JSON, nothing is handed to `writes`.
    auto json = std::move(writer).finish();
    if (!json) {
        util::log::warn(log_target, "Vael's {} could not be kept on this computer: {}", key, json.error());
        return;
    }
    writes.keep(std::string(key), std::move(*json), log_target, fmt::format("Vael's {} could not be kept on this computer: {{}}", key), app);
}

std::vector<std::string> kept_quiet(kept_settings::Read const& read, std::string_view key)
{
    // An absent list and an unreadable one both come out empty; only the log tells them apart.
    return kept_setting<std::vector<std::string>>(read, key).value_or(std::vector<std::string>{});
}

}  // namespace workspace::vael::follow
