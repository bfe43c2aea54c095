// The drafting settings, read and kept per project.

#include "workspace/outline/settings.h"

#include <fmt/format.h>

#include "util/json.h"
#include "util/log.h"
#include "util/url.h"

namespace workspace::outline::settings {

namespace {

using util::json::Value;

std::optional<std::uint32_t> unsigned_32(Value const& value)
{
    auto const number = value.is(Value::Type::Number) ? value.as_unsigned() : std::nullopt;
    if (!number || *number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*number);
}

std::optional<WordTarget> word_target(Value const& value)
{
    if (!value.is(Value::Type::Object)) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> target, min_words, max_words;
    std::optional<bool> use_dynamic;
    for (auto const& member : value.members) {
        auto number = [&](std::optional<std::uint32_t>& into) {
            if (into) {
                return false;
            }
            into = unsigned_32(member.value);
            return into.has_value();
        };
        bool read = true;
        if (member.key == "target") {
            read = number(target);
        } else if (member.key == "minWords") {
            read = number(min_words);
        } else if (member.key == "maxWords") {
            read = number(max_words);
        } else if (member.key == "useDynamic") {
            read = !use_dynamic && member.value.is(Value::Type::Bool);
            use_dynamic = member.value.boolean;
        }
        if (!read) {
            return std::nullopt;
        }
    }
    if (!target || !min_words || !max_words || !use_dynamic) {
        return std::nullopt;
    }
    return WordTarget{*target, *min_words, *max_words, *use_dynamic};
}

// The stored object as written, bounds unchecked; none when it is not one.
std::optional<GenerationSettings> stored_settings(std::string_view text)
{
    auto document = util::json::parse(text);
    if (!document || !document->root().is(Value::Type::Object)) {
        return std::nullopt;
    }
    GenerationSettings settings;
    bool pages = false, words = false, regenerate = false;
    for (auto const& member : document->root().members) {
        if (member.key == "pageCount") {
            auto const count = unsigned_32(member.value);
            if (pages || !count) {
                return std::nullopt;
            }
            pages = true;
            settings.page_count = *count;
        } else if (member.key == "wordCount") {
            if (words) {
                return std::nullopt;
            }
            words = true;
            if (!member.value.is(Value::Type::Null)) {
                settings.word_count = word_target(member.value);
                if (!settings.word_count) {
                    return std::nullopt;
                }
            }
        } else if (member.key == "forceRegenerate") {
            if (regenerate || !member.value.is(Value::Type::Bool)) {
                return std::nullopt;
            }
            regenerate = true;
            settings.force_regenerate = member.value.boolean;
        }
    }
    if (!pages) {
        return std::nullopt;
    }
    return settings;
}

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

std::string urlencoding(std::string_view segment)
{
    std::string encoded;
    util::url::append_form_encoded(encoded, segment);
    // A literal "+" is already "%2B", so every "+" left stands for a blank.
    std::string out;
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
    if (!settings || !within_bounds(*settings)) {
        return {};
    }
    return *settings;
}

std::string GenerationSettings::json() const
{
    std::string out = fmt::format("{{\"pageCount\":{}", page_count);
    if (word_count) {
        out += fmt::format(",\"wordCount\":{{\"target\":{},\"minWords\":{},\"maxWords\":{},\"useDynamic\":{}}}", word_count->target,
                           word_count->min_words, word_count->max_words, word_count->use_dynamic);
    }
    out += fmt::format(",\"forceRegenerate\":{}}}", force_regenerate);
    return out;
}

runtime::Task<GenerationSettings> read(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key)
{
    return background.spawn([store = std::move(store), key = std::move(key)]() -> runtime::Task<GenerationSettings> {
        auto value = store.setting(key);
        if (!value) {
            util::log::warn(log_target, "the generation settings could not be read: {}", value.error());
            co_return GenerationSettings{};
        }
        co_return GenerationSettings::read(*value ? std::optional<std::string_view>(**value) : std::nullopt);
    });
}

runtime::Task<local::LocalResult<void>> keep(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key,
                                             GenerationSettings settings)
{
    return background.spawn([store = std::move(store), key = std::move(key), json = settings.json()]() -> runtime::Task<local::LocalResult<void>> {
        co_return store.keep_setting(key, json);
    });
}

}  // namespace workspace::outline::settings
