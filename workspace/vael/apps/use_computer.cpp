// The companion's use_computer command.

#include "workspace/vael/apps/use_computer.h"

#include <unistd.h>

#include <fmt/format.h>

#include "api/json/lenient.h"
#include "computer/desktop/desktop_entries.h"
#include "util/json.h"
#include "util/json_record.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/local/background.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/apps/app_use.h"
#include "workspace/vael/apps/screenshot.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/background_row.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/globals.h"
#include "workspace/workspace.h"

namespace workspace::vael::apps {

namespace {

// What a tool's structured error says of itself: a key given twice counts by its last value, and
// a code that is not a text is none.
struct Failure {
    // Stays empty when the answer names no usable code; result_of then puts "tool_failed" in its
    // place.
    std::optional<std::string> code;
};

}  // namespace

}  // namespace workspace::vael::apps

namespace util::json {

// A specialization has to be declared in a namespace that encloses util::json's template, so the
// namespace around Failure closes here and opens again below. read_lenient_object<Failure> finds
// the field through it.
template <>
struct Schema<workspace::vael::apps::Failure> {
    static constexpr std::string_view name = "Failure";
    static constexpr auto fields = std::tuple{optional<OrNone<Codec<std::string>>>("code", &workspace::vael::apps::Failure::code)};
};

}  // namespace util::json

namespace workspace::vael::apps {

namespace {

namespace tools = actions::tools;
namespace run = api::vael::run;
using ::computer::apps::Apps;
using ::computer::apps::AppsError;
using ::computer::apps::Said;

// The first `count` characters of a UTF-8 text, and whether anything was left out.
std::pair<std::string_view, bool> first_characters(std::string_view text, std::size_t count)
{
    // `at` counts bytes while `taken` counts characters. For "éa" and a count of 1, the two bytes
    // of "é" move `at` to 2, and the result is "é" with true, as "a" is left out.
    std::size_t at = 0;
    for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
        // The step is at least one byte, so the loop moves on even if a byte is given no length of
        // its own.
        at += std::max<std::size_t>(1, util::utf8::char_bytes(static_cast<unsigned char>(text[at])));
    }
    // A sequence broken off at the end can step past it: a last byte that announces three puts
    // `at` two beyond the text. Brought back to the end, the text counts as whole.
    at = std::min(at, text.size());
    return {text.substr(0, at), at < text.size()};
}

// Starts with its own space and is empty without subjects, so callers can put it straight after a
// verb or tool name. Two subjects labelled A and B give " in A, B".
std::string location(std::vector<Subject> const& reached)
{
    if (reached.empty()) {
        return {};
    }
    std::string text = " in ";
    for (std::size_t i = 0; i < reached.size(); ++i) {
        text += (i == 0 ? "" : ", ") + label(reached[i]);
    }
    return text;
}

std::unique_ptr<actions::Refused> refusal(std::string sentence, std::string_view code)
{
    return actions::refused(sentence, code);
}

// The fixed identifier answers both when no driver is bundled and when the bundle's identifier is
// empty, so Lookup::own never gets an empty one.
std::string own_identifier(vorn::App const& app)
{
    if (auto const* bundled = app.try_global<BundledDriver>(); bundled != nullptr && !bundled->bundle.identifier.empty()) {
        return bundled->bundle.identifier;
    }
    return "com.orlith.app";
}

// Carries one command through alternating steps: globals are read and written inside in_workspace,
// while the store, the subject lookup, the driver call and the screenshot work run inside
// in_background. Held and Answered carry values between the two. Each return to the workspace can
// find the window closed, and then the command ends as a refusal.
class UseComputerRow final : public actions::Executor {
public:
    vorn::Task<actions::Carried> carry_out(run::Action const& action, Workspace& workspace, vorn::Window& window,
                                           vorn::Context<Workspace>& cx) override
    {
        // An empty HOME counts as unset, so the check gets no home directory instead of an empty
        // path.
        char const* home = std::getenv("HOME");
        // std::get throws for any other kind of command; install registers this row under
        // Kind::use_computer alone.
        auto prepared = tools::checked(std::get<api::vael::command::UseComputer>(action.command.argument),
                                       home != nullptr && *home != '\0' ? std::optional<std::string_view>(home) : std::nullopt);
        if (!prepared) {
            return vorn::Task<actions::Carried>::ready(std::unexpected(std::move(prepared.error())));
        }
        // The coroutine keeps its own `prepared` and `local`, because `action` and `workspace` are
        // references that need not outlive this call. Later steps reach the workspace through the
        // weak `self`.
        return cx.spawn_in(window, [prepared = std::move(*prepared), local = workspace.local()](
                                       vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<actions::Carried> {
            auto const& executor = cx.app().background_executor();
            // uses_apps blocks on the store, so it runs in the background. The switch is read anew
            // for each command, so turning it off counts from the next one.
            auto reading = local::in_background(executor, [local] { return uses_apps(local); });
            // Comes before the driver is made and before any subject is looked up, so without
            // consent neither happens.
            if (!co_await std::move(reading)) {
                co_return std::unexpected(
                    refusal("The writer turned Any app off in Settings › Vael › Computer use.", "apps_off"));
            }
            // What the workspace step hands to the background call. `failure` has a text only when
            // making the driver service failed and `apps` is empty.
            struct Held {
                std::optional<Apps> apps;
                std::string failure;
                Lookup lookup;
                std::function<std::vector<::computer::open::OpenApp>()> list;
            };
            auto held = actions::in_workspace(self, cx, [](Workspace&, vorn::Window&, vorn::Context<Workspace>& c) {
                Held held;
                auto& app = c.app();
                // Made on first use. The step that stores snapshots after the call relies on this
                // global being there.
                if (!app.has_global<AppUse>()) {
                    app.set_global(AppUse{});
                }
                auto& use = app.global_mut<AppUse>();
                held.lookup.snapshots = use.snapshots;
                held.lookup.own = {own_identifier(app), "Orlith"};
                held.lookup.own_pid = static_cast<std::int32_t>(::getpid());
                // Only the function is fetched here; the background step calls it, so listing the
                // open apps doesn't hold up the window.
                if (auto const* open = app.try_global<computer::OpenApps>()) {
                    held.list = open->list;
                }
                // A service that was made is kept in the global and shared by later commands. A
                // failure isn't kept, so the next command tries again.
                if (!use.apps) {
                    auto const* bundled = app.try_global<BundledDriver>();
                    // Without a bundled driver the error is made up here, so both cases reach the
                    // refusal below with a message to show.
                    auto made = bundled != nullptr ? Apps::bundled(bundled->bundle)
                                                   : std::expected<Apps, std::error_code>(std::unexpected(
                                                         std::make_error_code(std::errc::no_such_file_or_directory)));
                    if (made) {
                        use.apps = *made;
                    } else {
                        held.failure = made.error().message();
                    }
                }
                held.apps = use.apps;
                return held;
            });
            if (!held) {
                co_return std::unexpected(deletion::closed(held.error()));
            }
            if (!held->apps) {
                co_return std::unexpected(refusal(fmt::format("Cua Driver couldn't start: {}.", held->failure), "driver_failed"));
            }
            // `said` starts as an error because it is filled only after the subjects are found.
            // `reached` must therefore be tested first, or a refused subject would be reported as
            // a stopped thread.
            struct Answered {
                std::expected<std::vector<Subject>, std::unique_ptr<actions::Refused>> reached;
                std::expected<Said, AppsError> said = std::unexpected(AppsError::thread_stopped());
            };
            auto calling = local::in_background(executor, [prepared, held = std::move(*held)]() mutable {
                // Calling an empty std::function throws, so without a list the lookup keeps its
                // initial `open`.
                if (held.list) {
                    held.lookup.open = held.list();
                }
                held.lookup.installed = ::computer::apps::installed;
                Answered answered{subjects(prepared.subjects, held.lookup)};
                // A refused subject ends the command here, before the tool is sent to the driver.
                if (answered.reached) {
                    answered.said = held.apps->call(prepared.tool->name, prepared.arguments);
                }
                return answered;
            });
            auto answered = co_await std::move(calling);
            if (!answered.reached) {
                co_return std::unexpected(std::move(answered.reached.error()));
            }
            // This is the service giving no answer. A tool that answered with a failure of its own
            // arrives as a Said with is_error, and result_of handles it.
            if (!answered.said) {
                auto const& error = answered.said.error();
                co_return std::unexpected(
                    refusal(fmt::format("Vael couldn't reach the writer's apps: {}.", error.text()),
                            error.which() == AppsError::Kind::NotInstalled ? "unsupported" : "driver_failed"));
            }
            auto context = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                auto const& said = *answered.said;
                if (said.structured) {
                    std::vector<std::pair<std::string, std::int32_t>> found;
                    // Structured text that doesn't parse adds no snapshots and doesn't fail the
                    // command.
                    if (auto const structured = util::json::parse(*said.structured)) {
                        remember_snapshots_within(structured->root(), found);
                    }
                    auto& snapshots = c.app().global_mut<AppUse>().snapshots;
                    for (auto& pair : found) {
                        // Each push is followed by its own check, so the list never stays above
                        // the limit: when it is full, three new pairs push out the three oldest.
                        snapshots.push_back(std::move(pair));
                        if (snapshots.size() > remembered_snapshots) {
                            snapshots.pop_front();
                        }
                    }
                }
                return w.vael_context(window, c);
            });
            // The tool has already run by now, so this refusal doesn't mean that nothing changed
            // in the other application.
            if (!context) {
                co_return std::unexpected(deletion::closed(context.error()));
            }
            // The screenshot's decoding and encoding stay off the main thread.
            auto building = local::in_background(executor, [tool = prepared.tool, reached = std::move(*answered.reached),
                                                            said = std::move(*answered.said)] { return result_of(*tool, reached, said); });
            auto carried = co_await std::move(building);
            // result_of works without the workspace and leaves the context unset, so it is added
            // here to a success and a refusal alike.
            if (carried) {
                carried->context = std::move(*context);
            } else {
                carried.error()->result.context = std::move(*context);
            }
            co_return std::move(carried);
        });
    }
};

// The code of a failure the tool's structured answer names.
std::optional<std::string> failure_code(Said const& said)
{
    if (!said.structured) {
        return std::nullopt;
    }
    // Text that can't be read as an object counts as a Failure without a code.
    return api::json::read_lenient_object<Failure>(*said.structured).value_or(Failure{}).code;
}

}  // namespace

std::string summary(tools::Tool const& tool, std::vector<Subject> const& reached, Said const& said)
{
    if (said.is_error) {
        // Without a line break find gives npos, and substr then takes the whole text.
        std::string_view line = std::string_view(said.text).substr(0, said.text.find('\n'));
        // A line ending in "\r\n" would otherwise leave its "\r" in the sentence.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        return fmt::format("{}{} failed: {}", tool.name, location(reached), first_characters(line, 400).first);
    }
    // Having no subject is decided first, so such a tool reads as "Listed" whatever its `acts`
    // says.
    std::string_view const verb = tool.subject == tools::Concerns::nothing ? "Listed the apps and windows"
                                  : tool.acts                             ? "Acted"
                                                                          : "Looked";
    return fmt::format("{}{} ({}).", verb, location(reached), tool.name);
}

// Text and screenshot are prepared before the failure is looked at, so a refusal carries the
// tool's output just as a success does.
actions::Carried result_of(tools::Tool const& tool, std::vector<Subject> const& reached, Said const& said)
{
    auto const [kept, cut] = first_characters(said.text, longest_tool_text);
    run::ToolResult shown{std::string(kept), std::nullopt};
    // The notes come on top of longest_tool_text, so the shown text can run past 39,900 characters
    // by their length.
    if (cut) {
        shown.text += "\n[What the tool said is cut here.]";
    }
    if (said.image) {
        shown.screenshot = screenshot_data_url(*said.image);
        if (!shown.screenshot) {
            shown.text += "\n[Its screenshot couldn't be sent.]";
        }
    }
    if (said.is_error) {
        auto refused = actions::refused(summary(tool, reached, said), failure_code(said).value_or("tool_failed"));
        refused->result.tool = std::move(shown);
        return std::unexpected(std::move(refused));
    }
    run::ActionResult result;
    result.summary = summary(tool, reached, said);
    result.stage = tool.acts ? run::Stage::applied : run::Stage::observed;
    result.tool = std::move(shown);
    return result;
}

void install(actions::Executors& rows)
{
    rows.install(api::vael::command::Kind::use_computer, std::make_shared<UseComputerRow>());
}

}  // namespace workspace::vael::apps
