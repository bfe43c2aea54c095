// The drafting settings, read and kept per project.

#include "workspace/outline/settings.h"

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/json.h"
#include "util/log.h"
#include "util/url.h"

// The stored form's fields, in the order they are written. A word target is all or nothing.
namespace util::json {

template <>
struct Schema<workspace::outline::settings::WordTarget> {
    using R = workspace::outline::settings::WordTarget;
    static constexpr std::string_view name = "WordTarget";
    // All four fields are required, so an object lacking one of them is not read as a target with
    // a zero in its place.
    static constexpr auto fields = std::tuple{required("target", &R::target), required("minWords", &R::min_words),
                                              required("maxWords", &R::max_words), required("useDynamic", &R::use_dynamic)};
};
template <>
struct Codec<workspace::outline::settings::WordTarget> : ObjectOnly<workspace::outline::settings::WordTarget> {};

template <>
struct Schema<workspace::outline::settings::GenerationSettings> {
    using R = workspace::outline::settings::GenerationSettings;
    static constexpr std::string_view name = "GenerationSettings";
    // The page count must be present. A missing "wordCount" means no target, and a missing
    // "forceRegenerate" takes its default.
    static constexpr auto fields = std::tuple{required("pageCount", &R::page_count), optional("wordCount", &R::word_count),
                                              defaulted("forceRegenerate", &R::force_regenerate)};
};

}  // namespace util::json

namespace workspace::outline::settings {

namespace {

using util::json::Value;

// The stored object as written, bounds unchecked; none when it is not one.
std::optional<GenerationSettings> stored_settings(std::string_view text)
{
    auto document = util::json::parse(text);
    // Valid JSON of another kind, such as a number or an array, is turned away here before the
    // record reader sees it.
    if (!document || !document->root().is(Value::Type::Object)) {
        return std::nullopt;
    }
    auto settings = api::json::read_record<GenerationSettings>(document->root(), {});
    if (!settings) {
        return std::nullopt;
    }
    return std::move(*settings);
}

// No word target is acceptable. With one, the numbers must satisfy 1 <= min <= target <= max: 250,
// 300, 350 passes, while a target of 400 with a maximum of 350 fails. The dynamic flag plays no
// part.
bool within_bounds(GenerationSettings const& settings)
{
    if (settings.page_count < 1 || settings.page_count > most_pages) {
        return false;
    }
    if (auto const& words = settings.word_count) {
        return words->min_words >= 1 && words->min_words <= words->target && words->target <= words->max_words;
    }
    return true;
}

}  // namespace

// For example, "a b+c" is form-encoded to "a+b%2Bc" and leaves here as "a%20b%2Bc".
std::string urlencoding(std::string_view segment)
{
    std::string encoded;
    util::url::append_form_encoded(encoded, segment);
    // A literal "+" is already "%2B", so every "+" left stands for a blank.
    std::string out;
    // A starting size only: each blank grows the text by two characters.
    out.reserve(encoded.size());
    for (char const c : encoded) {
        if (c == '+') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

// The ids are encoded separately, so a colon inside one becomes "%3A" and cannot be mistaken for a
// separator. Changing this format would leave settings stored under the old keys unread.
std::string GenerationSettings::key(std::string_view user_id, std::string_view project_id)
{
    return fmt::format("orlith:page-generation:v1:{}:{}", urlencoding(user_id), urlencoding(project_id));
}

GenerationSettings GenerationSettings::read(std::optional<std::string_view> stored)
{
    if (!stored) {
        return {};
    }
    auto settings = stored_settings(*stored);
    // One bad value discards the rest too. A stored page count of 12 exceeds most_pages, so the
    // result is one page and no target, even if the stored target was fine.
    if (!settings || !within_bounds(*settings)) {
        return {};
    }
    return *settings;
}

std::string GenerationSettings::json() const
{
    api::json::Writer writer;
    api::json::write_record(writer, *this);
    // Numbers and flags only: nothing can fail the text.
    return *std::move(writer).finish();
}

runtime::Task<GenerationSettings> read(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key)
{
    return background.spawn([store = std::move(store), key = std::move(key)]() -> runtime::Task<GenerationSettings> {
        auto value = store.setting(key);
        // A failed read and an empty store both end in the defaults, so the caller cannot tell
        // them apart. The log line is the one trace of the failure.
        if (!value) {
            util::log::warn(log_target, "the generation settings could not be read: {}", value.error());
            co_return GenerationSettings{};
        }
        // Two layers are unwrapped: the outer one is the store's success, the inner one whether
        // the key held a value. The view points into `value`, which lives until the parse is done.
        co_return GenerationSettings::read(*value ? std::optional<std::string_view>(**value) : std::nullopt);
    });
}

// Bounds are not checked here, so the caller must pass settings within them: others would be
// written but come back as the defaults from read().
runtime::Task<local::LocalResult<void>> keep(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key,
                                             GenerationSettings settings)
{
    // The JSON is made while the job is being built, so the background work owns plain strings and
    // shares no settings object with the caller.
    return background.spawn([store = std::move(store), key = std::move(key), json = settings.json()]() -> runtime::Task<local::LocalResult<void>> {
        co_return store.keep_setting(key, json);
    });
}

}  // namespace workspace::outline::settings
