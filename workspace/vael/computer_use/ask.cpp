// Asking the writer for computer use.

#include "workspace/vael/computer_use/ask.h"

#include <array>
#include <optional>

#include "util/log.h"
#include "vorn/window/prompt_buttons.h"
#include "vorn/window/window.h"
#include "workspace/local/background.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::computer_use {
namespace {

// Puts the consent questions to the writer one after another and stores each answer. For each
// feature the request covers, ask_consent reads the stored setting, shows a prompt only if there
// is none, and keeps the choice before going on. Store access runs on the background executor,
// while prompts go through the window context.
struct Question {
    Switch feature;
    std::string_view message;
    std::string_view detail;
};

bool covers(Ask ask, Switch const& feature)
{
    if (ask == Ask::Everything) {
        return true;
    }
    // Compares two yes-or-no facts. ReadFiles with the files switch is true == true, so it is
    // covered; with the apps switch it is true == false, so it isn't. A request for apps gives the
    // opposite results.
    return (ask == Ask::ReadFiles) == (feature.key == computer::reads_files_switch.key);
}

}  // namespace

// The store and context are taken by value because the coroutine goes on after its caller has
// moved on.
vorn::Task<void> ask_consent(local::LocalStore local, Ask ask, vorn::AsyncWindowContext cx)
{
    std::array const questions{Question{computer::reads_files_switch, files_question, asking_detail},
                               Question{apps::uses_apps_switch, apps_question, asking_detail}};
    auto const background = cx.app().background_executor();
    for (Question const& question : questions) {
        if (!covers(ask, question.feature)) {
            continue;
        }
        auto const stored = co_await local::in_background(background, [local, key = question.feature.key] { return local.setting(key); });
        // An unreadable setting is not treated as unanswered: this question is skipped, and the
        // next one still gets its turn.
        if (!stored) {
            util::log::warn(question.feature.target, "whether {} could not be read on this computer: {}", question.feature.subject,
                            stored.error());
            continue;
        }
        // Any stored value counts as an answer, so a writer who refused isn't asked again.
        if (stored->has_value()) {
            continue;
        }
        // Refusing is the cancel answer, so Escape declines and Return grants nothing: only a
        // press on "Allow" lets the companion in.
        std::array const answers{vorn::PromptButton{vorn::PromptButton::Kind::Cancel, util::SharedString(refuse)},
                                 vorn::PromptButton{vorn::PromptButton::Kind::Other, util::SharedString(allow)}};
        auto prompt = cx.update([&](vorn::Window& window, vorn::App& app) {
            return vorn::prompt_with_buttons(window, vorn::PromptLevel::Info, util::SharedString(question.message),
                                             util::SharedString(question.detail), answers, app);
        });
        // With no prompt to wait for, the whole run ends, including questions not yet reached.
        if (!prompt) {
            co_return;
        }
        std::optional<std::size_t> const answer = co_await std::move(*prompt);
        // Closed without a choice: nothing is kept, so a later call asks again.
        if (!answer) {
            continue;
        }
        // The answer is an index into the buttons above, 0 to refuse and 1 to allow, so their
        // order matters here. A refusal is kept as well.
        co_await local::in_background(background, [local, feature = question.feature, allowed = *answer == 1] {
            return keep(local, feature, allowed);
        });
    }
}

}  // namespace workspace::vael::computer_use
