// Choosing the installed dictionary from the writer's locale.

#include "spelling/dictionary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "util/log.h"

namespace spelling {

namespace {

// "en_GB.UTF-8@euro" → "en_GB"; none for a locale that names no language.
std::optional<std::string> locale_tag(std::string_view value)
{
    // The cut comes before the comparison so that "C.UTF-8" is recognised as "C". With neither
    // mark present, find_first_of gives npos and substr keeps the whole value.
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") {
        return std::nullopt;
    }
    return std::string(value);
}

// The language in lower case and the region in upper case, joined as the dictionaries are named.
struct Tag {
    std::string language;
    std::string region;
};

// Only the first separator cuts: "en-gb" becomes {"en", "GB"}, while "de" has an empty region.
Tag split(std::string_view tag)
{
    auto const cut = tag.find_first_of("_-");
    Tag split{std::string(tag.substr(0, cut)), cut == std::string_view::npos ? std::string() : std::string(tag.substr(cut + 1))};
    // The parameter is unsigned because std::tolower and std::toupper are undefined for the
    // negative values a plain char can hold.
    std::ranges::transform(split.language, split.language.begin(), [](unsigned char c) { return std::tolower(c); });
    std::ranges::transform(split.region, split.region.begin(), [](unsigned char c) { return std::toupper(c); });
    return split;
}

bool installed_name(std::span<std::string const> installed, std::string const& name)
{
    return std::ranges::find(installed, name) != installed.end();
}

// Expects `language` in lower case, as split leaves it, and `installed` sorted, as
// choose_dictionary passes it.
std::optional<std::string> of_language(std::span<std::string const> installed, std::string const& language)
{
    if (installed_name(installed, language)) {
        return language;
    }
    // Without this step a list of en_AU and en_US would give en_AU to a writer from en_IE, since
    // it sorts first.
    if (split(fallback_language).language == language && installed_name(installed, std::string(fallback_language))) {
        return std::string(fallback_language);
    }
    // `installed` is sorted, so the first of the language is the first by name.
    auto const found = std::ranges::find_if(installed, [&](std::string const& name) {
        Tag const tag = split(name);
        return tag.language == language && !tag.region.empty();
    });
    if (found == installed.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace

// `get` is a plain function pointer, so a lambda passed here cannot capture. What it returns is
// copied into strings before this returns.
std::vector<std::string> preferred_locales(std::optional<std::string_view> (*get)(char const* name))
{
    std::vector<std::string> locales;
    if (auto const language = get("LANGUAGE")) {
        std::string_view rest = *language;
        while (!rest.empty()) {
            auto const colon = rest.find(':');
            if (auto tag = locale_tag(rest.substr(0, colon))) {
                locales.push_back(std::move(*tag));
            }
            // The last entry has no colon, and npos + 1 would wrap to 0 and read the same entry
            // forever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto const value = get(name); value && !value->empty()) {
            if (auto tag = locale_tag(*value)) {
                locales.push_back(std::move(*tag));
            }
            // The first variable that is set decides, even when it names no language: LC_ALL=POSIX
            // ends the search and LANG is not read.
            break;
        }
    }
    return locales;
}

std::vector<std::string> installed_dictionaries(std::span<std::filesystem::path const> folders)
{
    // The set both sorts the names and merges a dictionary found in several folders.
    std::set<std::string> names;
    for (auto const& folder : folders) {
        std::error_code failed;
        // With an error code, a folder that cannot be opened yields an empty iteration instead of
        // an exception.
        for (auto const& entry : std::filesystem::directory_iterator(folder, failed)) {
            auto const& path = entry.path();
            if (path.extension() != ".dic") {
                continue;
            }
            std::error_code ignored;
            auto aff = path;
            aff.replace_extension(".aff");
            if (std::filesystem::is_regular_file(path, ignored) && std::filesystem::is_regular_file(aff, ignored)) {
                names.insert(path.stem().string());
            }
        }
    }
    return {names.begin(), names.end()};
}

std::string choose_dictionary(std::span<std::string const> locales, std::span<std::string const> installed)
{
    // The caller's order is not relied on: of_language takes the first match, so the copy is
    // sorted here.
    std::vector<std::string> sorted(installed.begin(), installed.end());
    std::ranges::sort(sorted);
    // Exact matches are tried for every locale before any language match, so {"en_IE", "en_GB"}
    // gives en_GB and not en_US for the first.
    for (auto const& locale : locales) {
        Tag const tag = split(locale);
        if (!tag.region.empty() && installed_name(sorted, tag.language + "_" + tag.region)) {
            return tag.language + "_" + tag.region;
        }
    }
    for (auto const& locale : locales) {
        if (auto found = of_language(sorted, split(locale).language)) {
            return std::move(*found);
        }
    }
    return std::string(fallback_language);
}

Options options_for_locale()
{
    Options options;
    auto const locales = preferred_locales([](char const* name) -> std::optional<std::string_view> {
        char const* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string_view(value);
    });
    // The folders searched are the defaults of `options`, the same ones the checker later looks
    // in.
    options.language = choose_dictionary(locales, installed_dictionaries(options.dictionary_folders));
    util::log::info("spelling", "words are checked with the {} dictionary", options.language);
    return options;
}

}  // namespace spelling
