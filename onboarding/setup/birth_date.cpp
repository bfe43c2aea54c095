// The birthday question: the locale's date order, the field's shaping and the date read from it.

#include "onboarding/setup/birth_date.h"

#include <cstdlib>
#include <vector>

#include <fmt/format.h>

namespace onboarding::setup {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DateOrder DateOrder::from_locale(std::optional<std::string_view> tag)
{
    if (!tag) {
        return MonthFirst;
    }
    std::vector<std::string_view> subtags;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= tag->size(); ++i) {
        if (i == tag->size() || (*tag)[i] == '-' || (*tag)[i] == '_') {
            subtags.push_back(tag->substr(start, i - start));
            start = i + 1;
        }
    }
    std::string language;
    for (char const c : subtags[0]) {
        language += lower(c);
    }
    std::string region;
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        if (subtags[i].size() == 2 && letter(subtags[i][0]) && letter(subtags[i][1])) {
            region = {upper(subtags[i][0]), upper(subtags[i][1])};
            break;
        }
    }
    for (std::string_view const year_first : {"zh", "ja", "ko", "hu", "lt", "mn", "sv", "af", "eu", "si"}) {
        if (language == year_first) {
            return YearFirst;
        }
    }
    if (region == "CA") {
        if (language == "en" || language == "fr") {
            return YearFirst;
        }
        return language == "fil" ? MonthFirst : DayFirst;
    }
    if (language == "en") {
        if (region.empty()) {
            return MonthFirst;
        }
        for (std::string_view const month_first : {"US", "PH", "PR", "AS", "GU", "MP", "UM", "VI"}) {
            if (region == month_first) {
                return MonthFirst;
            }
        }
    }
    if ((language == "es" && region == "US") || language == "fil") {
        return MonthFirst;
    }
    return DayFirst;
}

std::string_view DateOrder::pattern() const
{
    switch (value_) {
    case MonthFirst: return "MM/DD/YYYY";
    case DayFirst: return "DD/MM/YYYY";
    case YearFirst: return "YYYY/MM/DD";
    }
    return "MM/DD/YYYY";
}

std::optional<std::string> preferred_locale(std::optional<std::string_view> (*get)(char const* name))
{
    std::optional<std::string_view> found;
    if (auto const language = get("LANGUAGE"); language && !language->empty()) {
        // A colon-separated list of preferences; the first one counts.
        found = language->substr(0, language->find(':'));
    }
    for (char const* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (found && !found->empty()) {
            break;
        }
        found = get(name);
    }
    if (!found) {
        return std::nullopt;
    }
    std::string_view tag = *found;
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") {
        return std::nullopt;
    }
    return std::string(tag);
}

std::optional<std::string> preferred_locale()
{
    return preferred_locale([](char const* name) -> std::optional<std::string_view> {
        char const* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string_view(value);
    });
}

Shaped shape_birthday(std::string_view text, std::size_t caret, DateOrder order)
{
    caret = std::min(caret, text.size());
    std::string digits;
    std::size_t before_caret = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (digit(text[i])) {
            if (i < caret) {
                ++before_caret;
            }
            if (digits.size() < 8) {
                digits += text[i];
            }
        }
    }
    std::array<std::size_t, 3> const groups =
        order == DateOrder::YearFirst ? std::array<std::size_t, 3>{4, 2, 2} : std::array<std::size_t, 3>{2, 2, 4};
    Shaped shaped;
    std::size_t used = 0;
    for (std::size_t g = 0; g < 3 && used < digits.size(); ++g) {
        if (g > 0) {
            shaped.text += '/';
        }
        auto const take = std::min(groups[g], digits.size() - used);
        shaped.text += digits.substr(used, take);
        used += take;
    }
    if (before_caret == 0) {
        shaped.caret = 0;
        return shaped;
    }
    std::size_t seen = 0;
    std::size_t position = shaped.text.size();
    bool at_end = true;
    for (std::size_t i = 0; i < shaped.text.size(); ++i) {
        if (digit(shaped.text[i]) && ++seen == before_caret) {
            position = i + 1;
            at_end = false;
            break;
        }
    }
    if (!at_end && text[caret - 1] == '/' && position < shaped.text.size() && shaped.text[position] == '/') {
        ++position;
    }
    shaped.caret = position;
    return shaped;
}

namespace birth_date {

std::optional<std::array<std::uint32_t, 3>> parts(std::string_view text, char separator,
                                                  std::array<Lengths, 3> const& lengths)
{
    std::array<std::uint32_t, 3> numbers{};
    std::size_t start = 0;
    for (std::size_t piece = 0; piece < 3; ++piece) {
        auto const end = piece < 2 ? text.find(separator, start) : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        auto const part = text.substr(start, end - start);
        if (piece == 2 && part.find(separator) != std::string_view::npos) {
            return std::nullopt;
        }
        if (part.size() < lengths[piece].least || part.size() > lengths[piece].most) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (char const c : part) {
            if (!digit(c)) {
                return std::nullopt;
            }
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        numbers[piece] = value;
        start = end + 1;
    }
    return numbers;
}

std::optional<std::chrono::year_month_day> normalize(std::string_view text, DateOrder order,
                                                     std::chrono::year_month_day today)
{
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    // The year's piece is held to four digits; the others take what the typing rule may leave.
    bool const year_first = order == DateOrder::YearFirst;
    std::array<Lengths, 3> const slash = year_first ? std::array<Lengths, 3>{{{4, 4}, {1, 2}, {1, 4}}}
                                                    : std::array<Lengths, 3>{{{1, 4}, {1, 2}, {4, 4}}};
    if (auto const numbers = parts(text, '/', slash)) {
        switch (order) {
        case DateOrder::MonthFirst: month = (*numbers)[0], day = (*numbers)[1], year = (*numbers)[2]; break;
        case DateOrder::DayFirst: day = (*numbers)[0], month = (*numbers)[1], year = (*numbers)[2]; break;
        case DateOrder::YearFirst: year = (*numbers)[0], month = (*numbers)[1], day = (*numbers)[2]; break;
        }
    } else if (auto const dashed = parts(text, '-', {{{4, 4}, {2, 2}, {2, 2}}})) {
        year = (*dashed)[0], month = (*dashed)[1], day = (*dashed)[2];
    } else {
        return std::nullopt;
    }
    if (year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    std::chrono::year_month_day const date{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok() || date > today) {
        return std::nullopt;
    }
    return date;
}

std::string to_text(std::chrono::year_month_day date)
{
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

}  // namespace birth_date
}  // namespace onboarding::setup
