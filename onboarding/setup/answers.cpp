// The set-up's questions, their checks and the saves their answers send.

#include "onboarding/setup/answers.h"

#include <array>

#include <fmt/format.h>

#include "onboarding/setup/names.h"
#include "util/utf8.h"

namespace onboarding::setup {
namespace {

constexpr std::array<Choice, 5> writing_types{{
    {"Essays & articles", "Arguments, analysis, posts"},
    {"Creative writing", "Stories, scenes, scripts"},
    {"Notes & ideas", "Loose thoughts, outlines, fragments"},
    {"Technical writing", "Docs, guides, specs"},
    {"Something else", "Mixed work or another format"},
}};

constexpr std::array<Choice, 4> help_areas{{
    {"Starting a draft", "Go from a blank page to a real first version"},
    {"Developing an idea", "Expand a topic into something worth reading"},
    {"Improving a draft", "Strengthen what you already have"},
    {"Finishing a piece", "Move from almost done to ready to share"},
}};

api::setup_onboarding::SetupOnboardingUpdate only_writing_type(std::string_view writing_type)
{
    api::setup_onboarding::SetupOnboardingUpdate update;
    update.writing_type = std::string(writing_type);
    return update;
}

}  // namespace

std::span<Choice const> choices(SetupStep step)
{
    switch (step) {
    case SetupStep::WritingType: return writing_types;
    case SetupStep::HelpArea: return help_areas;
    default: return {};
    }
}

std::string_view title(SetupStep step)
{
    switch (step) {
    case SetupStep::Loading: return "";
    case SetupStep::Name: return "What\u2019s your name?";
    case SetupStep::Birthday: return "When is your birthday?";
    case SetupStep::WritingType: return "What is your main style of writing?";
    case SetupStep::HelpArea: return "Where do you want the most help?";
    }
    return "";
}

std::string subtitle(SetupStep step, DateOrder order)
{
    switch (step) {
    case SetupStep::Loading: return "";
    case SetupStep::Name: return "So Orlith knows what to call you";
    case SetupStep::Birthday: return fmt::format("Help us to verify your account. Use {}.", order.pattern());
    case SetupStep::WritingType: return "Choose one kind of work Orlith should help with first.";
    case SetupStep::HelpArea: return "Tell Orlith where to focus first.";
    }
    return "";
}

std::variant<Rejected, Save> examine(SetupStep step, Answers const& answers)
{
    switch (step) {
    case SetupStep::Loading: break;
    case SetupStep::Name: {
        auto const name = normalized(answers.name);
        if (name.empty()) {
            return Rejected{"Enter your name to continue."};
        }
        return Save{profile_update(name), {}, "We could not save your name. Try again.", SetupStep::Birthday};
    }
    case SetupStep::Birthday: {
        auto const text = util::utf8::trim_white_space(answers.birthday);
        if (text.empty()) {
            return Rejected{"Enter your birthday to continue."};
        }
        auto const date = birth_date::normalize(text, answers.order, answers.today);
        if (!date) {
            return Rejected{"Enter a valid birthday."};
        }
        api::setup_onboarding::SetupOnboardingUpdate birthday;
        birthday.birth_date = *date;
        std::vector<Body> alongside{api::setup_onboarding::SetupOnboardingUpdate::of_entry(answers.entry)};
        if (answers.pending_name) {
            alongside.emplace_back(profile_update(*answers.pending_name));
        }
        return Save{birthday, std::move(alongside), "We could not save your birthday. Try again.",
                    SetupStep::WritingType};
    }
    case SetupStep::WritingType:
        if (!answers.writing_type) {
            return Rejected{"Choose what you are writing to continue."};
        }
        return Save{only_writing_type(*answers.writing_type), {}, "We could not save your answer. Try again.",
                    SetupStep::HelpArea};
    case SetupStep::HelpArea:
        if (!answers.writing_type || !answers.help_area) {
            return Rejected{"Choose where you want the most help."};
        }
        return Save{api::setup_onboarding::SetupOnboardingUpdate::completion(
                        answers.entry, std::string(*answers.writing_type), std::string(*answers.help_area)),
                    {}, "We could not save your answer. Try again.", std::nullopt};
    }
    return Rejected{""};
}

bool can_continue(SetupStep step, std::string_view field_text, bool help_area_chosen)
{
    switch (step) {
    case SetupStep::Name:
    case SetupStep::Birthday: return !util::utf8::trim_white_space(field_text).empty();
    case SetupStep::WritingType: return true;
    case SetupStep::HelpArea: return help_area_chosen;
    case SetupStep::Loading: return false;
    }
    return false;
}

float shake_offset(float p, float amplitude, std::uint64_t counter)
{
    float const a = amplitude;
    float d = 0;
    if (p < 0.25f) {
        d = -4 * p * a;
    } else if (p < 0.5f) {
        d = (p - 0.25f) * 4 * 2 * a - a;
    } else if (p < 0.75f) {
        d = a + (p - 0.5f) * 4 * (-2 * a);
    } else {
        d = (p - 0.75f) * 4 * a - a;
    }
    return counter % 2 == 1 ? -d : d;
}

}  // namespace onboarding::setup
