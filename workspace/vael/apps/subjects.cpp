// What a computer-use call reaches among the open applications.

#include "workspace/vael/apps/subjects.h"

#include <algorithm>
#include <limits>

#include "util/json.h"
#include "util/overloaded.h"

namespace workspace::vael::apps {

namespace {

namespace tools = actions::tools;

std::unique_ptr<actions::Refused> not_found(std::string_view sentence) { return actions::refused(sentence, "app_not_found"); }

// This program goes in with the open applications so that a lookup by name or bundle_id can find
// it. Without it, naming Orlith would end as app_not_found instead of the refusal that points to
// its own actions.
std::vector<App> running_apps(Lookup const& lookup)
{
    std::vector<App> running;
    for (auto const& open : lookup.open) {
        running.push_back({open.bundle_id, open.name});
    }
    running.push_back(lookup.own);
    return running;
}

std::optional<App> running_as(Lookup const& lookup, std::int64_t pid)
{
    if (pid == lookup.own_pid) {
        return lookup.own;
    }
    for (auto const& open : lookup.open) {
        if (open.pid == pid) {
            return App{open.bundle_id, open.name};
        }
    }
    return std::nullopt;
}

}  // namespace

// The visit needs a case for each alternative, so a new kind of Subject won't compile until it has
// a label here.
std::string label(Subject const& subject)
{
    return std::visit(util::Overloaded{[](App const& app) { return app.name; },
                                       [](Screen const&) { return std::string("your screen"); },
                                       [](Clipboard const&) { return std::string("your clipboard"); }},
                      subject);
}

// Stops at the first refusal and drops what was reached before it. Nothing is merged: a pid and a
// bundle_id of one application give it twice. An empty list reaches nothing and is no refusal.
std::expected<std::vector<Subject>, std::unique_ptr<actions::Refused>> subjects(std::vector<tools::Subject> const& named,
                                                                               Lookup const& lookup)
{
    std::vector<Subject> reached;
    for (auto const& one : named) {
        std::optional<App> app;
        if (auto const* pid = std::get_if<tools::Subject::Pid>(&one.value)) {
            app = running_as(lookup, pid->pid);
            if (!app) {
                return std::unexpected(not_found("No app runs as that pid now; find it again with list_apps."));
            }
        } else if (auto const* snapshot = std::get_if<tools::Subject::Snapshot>(&one.value)) {
            // The pairs are kept oldest first, so the search runs from the back: when one snapshot
            // id was reported with two pids, the later one counts.
            auto const newest = std::find_if(lookup.snapshots.rbegin(), lookup.snapshots.rend(),
                                             [&](auto const& pair) { return pair.first == snapshot->id; });
            if (newest == lookup.snapshots.rend()) {
                return std::unexpected(actions::refused(
                    "That snapshot isn't one Vael read; read the window again with get_window_state.", "stale_snapshot"));
            }
            // A snapshot leads only to a pid, and that application may have quit since, so the pid
            // is looked up among those running now.
            app = running_as(lookup, newest->second);
            if (!app) {
                return std::unexpected(not_found("No app runs as that pid now; find it again with list_apps."));
            }
        } else if (auto const* name = std::get_if<tools::Subject::Named>(&one.value)) {
            app = ::computer::apps::find(running_apps(lookup), name->name);
            if (!app) {
                return std::unexpected(
                    not_found("No running app goes by that name alone; name it by its pid or bundle_id from list_apps."));
            }
        } else if (auto const* bundle = std::get_if<tools::Subject::Bundle>(&one.value)) {
            app = ::computer::apps::find(running_apps(lookup), bundle->id);
            // Only an exact bundle_id counts, so a near match among the running applications still
            // sends the question to `installed`, and the answer is checked again. `installed` may
            // be unset, and calling an empty std::function throws.
            if ((!app || app->bundle_id != bundle->id) && lookup.installed) {
                app = lookup.installed(bundle->id);
            }
            if (!app || app->bundle_id != bundle->id) {
                return std::unexpected(not_found("No app is installed with that bundle_id."));
            }
        } else if (std::holds_alternative<tools::Subject::Desktop>(one.value)) {
            reached.emplace_back(Screen{});
            continue;
        } else {
            reached.emplace_back(Clipboard{});
            continue;
        }
        // All four ways of naming an application meet here, after the lookup, so this program is
        // refused whether it was given by pid, snapshot, name or bundle_id. The screen and the
        // clipboard have already moved on.
        if (*app == lookup.own) {
            return std::unexpected(actions::refused("That is Orlith itself; use Orlith's own actions there.", "orlith_itself"));
        }
        reached.emplace_back(std::move(*app));
    }
    return reached;
}

// Walks the value depth first and appends to `found` without clearing it. An object's own pair is
// recorded before the pairs nested in it.
void remember_snapshots_within(util::json::Value const& value, std::vector<std::pair<std::string, std::int32_t>>& found)
{
    using Type = util::json::Value::Type;
    // A stack of its own: the driver's answer may nest deeply.
    std::vector<util::json::Value const*> pending{&value};
    while (!pending.empty()) {
        auto const* at = pending.back();
        pending.pop_back();
        if (at->is(Type::Array)) {
            // Pushed last to first, because the stack hands back the latest push: the first item
            // is then visited first and the pairs keep the order of the answer.
            for (auto it = at->items.rbegin(); it != at->items.rend(); ++it) {
                pending.push_back(&*it);
            }
            continue;
        }
        if (!at->is(Type::Object)) {
            continue;
        }
        // A key given twice counts by its last value.
        util::json::Value const* id = nullptr;
        util::json::Value const* pid = nullptr;
        for (auto const& member : at->members) {
            if (member.key == "snapshot_id") {
                id = &member.value;
            } else if (member.key == "pid") {
                pid = &member.value;
            }
        }
        // A pid must be written as a whole number and fit 32 bits before the cast: 3.0 and
        // 2147483648 are both passed over. Only the pair is skipped; the walk still goes into the
        // object's members.
        if (id != nullptr && id->is(Type::String) && pid != nullptr && pid->is(Type::Number) && pid->is_integer_token()) {
            auto const number = pid->as_signed();
            if (number && *number >= std::numeric_limits<std::int32_t>::min() && *number <= std::numeric_limits<std::int32_t>::max()) {
                found.emplace_back(std::string(id->text), static_cast<std::int32_t>(*number));
            }
        }
        for (auto it = at->members.rbegin(); it != at->members.rend(); ++it) {
            pending.push_back(&it->value);
        }
    }
}

}  // namespace workspace::vael::apps
