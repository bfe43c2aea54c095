/*
 * Follows a computer-use call from its JSON arguments to the receipt of the driver's answer,
 * without a driver. tools::checked turns arguments into named subjects, `subjects` resolves those
 * against a made-up Lookup, and result_of with `summary` words what came of it. Snapshots join the
 * two ends: the pairs gathered from one answer are what a later element token is checked against.
 * Each stage is tested alone, with its input written out by hand.
 */
#include <gtest/gtest.h>

#include "util/json.h"
#include "workspace/vael/apps/subjects.h"
#include "workspace/vael/apps/use_computer.h"

// What a computer-use call reaches among the open applications, and the receipt of the driver's
// answer.
namespace workspace::vael::apps {
namespace {

namespace tools = actions::tools;
using ::computer::apps::Said;

// An OpenApp is written name first, an App bundle_id first. One snapshot id stands twice with
// different pids, to show which pair wins, and Notes and Sticky Notes share a word, to try names
// that don't single out one application.
Lookup computer_use_lookup()
{
    Lookup lookup;
    lookup.open = {{"Zenity", "zenity", 412, true, {}}, {"Notes", "org.example.notes", 500, false, {}},
                   {"Sticky Notes", "org.example.sticky", 501, false, {}}};
    lookup.snapshots = {{"aaaaaaaaaaaa", 500}, {"bbbbbbbbbbbb", 412}, {"aaaaaaaaaaaa", 412}};
    lookup.own = {"orlith", "Orlith"};
    // The answer for orlith carries another name than `own` does. It should not be asked for:
    // `own` is among the running applications, which are searched first, and its bundle_id matches
    // exactly.
    lookup.installed = [](std::string_view id) {
        return id == "org.example.writer" || id == "orlith" ? std::optional<App>(App{std::string(id), "Writer"}) : std::nullopt;
    };
    lookup.own_pid = 77;
    return lookup;
}

// Puts code and sentence into one string so that a single comparison covers both. A missing code
// leaves the part before the colon empty, and a success reads "reached", so a mismatch shows what
// happened instead.
std::string refusal_of(std::expected<std::vector<Subject>, std::unique_ptr<actions::Refused>> const& reached)
{
    if (reached) {
        return "reached";
    }
    return reached.error()->result.error_code.value_or("") + ": " + reached.error()->result.summary;
}

TEST(ComputerUseSubjects, AreFoundAmongTheOpenAppsOrRefused)
{
    using S = tools::Subject;
    auto const lookup = computer_use_lookup();
    struct Case {
        S named;
        std::string refused;
    };
    // Letter case doesn't matter, as ORLITH is still known as this program, but part of a name
    // isn't enough: zen doesn't find Zenity. Pid 77 is `own_pid`, which none of the open
    // applications has.
    for (auto const& [named, refused] : std::initializer_list<Case>{
             {S{S::Pid{-7}}, "app_not_found: No app runs as that pid now; find it again with list_apps."},
             {S{S::Named{"notes"}}, "app_not_found: No running app goes by that name alone; name it by its pid or bundle_id from list_apps."},
             {S{S::Named{"zen"}}, "app_not_found: No running app goes by that name alone; name it by its pid or bundle_id from list_apps."},
             {S{S::Bundle{"org.example.gone"}}, "app_not_found: No app is installed with that bundle_id."},
             {S{S::Pid{77}}, "orlith_itself: That is Orlith itself; use Orlith's own actions there."},
             {S{S::Named{"ORLITH"}}, "orlith_itself: That is Orlith itself; use Orlith's own actions there."},
             {S{S::Bundle{"orlith"}}, "orlith_itself: That is Orlith itself; use Orlith's own actions there."},
         }) {
        // One subject per call, since `subjects` stops at the first refusal and a longer list
        // would hide the rest.
        EXPECT_EQ(refusal_of(subjects({named}, lookup)), refused);
    }
    // A bundle_id that does not run is looked for among the installed applications.
    auto const reached = subjects(
        {S{S::Pid{412}}, S{S::Named{"STICKY notes"}}, S{S::Bundle{"zenity"}}, S{S::Desktop{}}, S{S::Bundle{"org.example.writer"}}}, lookup);
    ASSERT_TRUE(reached) << refusal_of(reached);
    // Zenity appears twice, once for its pid and once for its bundle_id, because each named thing
    // gives one entry in the order named. Writer isn't open and can come only from `installed`.
    EXPECT_EQ(*reached, (std::vector<Subject>{App{"zenity", "Zenity"}, App{"org.example.sticky", "Sticky Notes"},
                                              App{"zenity", "Zenity"}, Screen{}, App{"org.example.writer", "Writer"}}));
}

// In the first case the step objects are met before the outer pid: the token abc:4 gives snapshot
// abc, then come Zenity, the desktop and pid -7, while the bare 7 in the array names nothing. Pid
// 412 comes last because its key stands after the steps. The order matters, as the lists are
// compared element by element.
TEST(ComputerUseNaming, FindsWhatEachObjectNamesInTheOrderMet)
{
    using S = tools::Subject;
    // An empty `refused` means that the call must pass with exactly the subjects in `named`;
    // otherwise `named` is left empty and isn't looked at.
    struct Case {
        std::string_view tool;
        std::string_view arguments;
        std::vector<S> named;
        std::string_view refused;
    };
    // An element token's snapshot comes before what the object's members name.
    for (auto const& [tool, arguments, named, refused] : std::initializer_list<Case>{
             {"run_steps", R"({"steps":[{"app":"Zenity","element_token":"abc:4"},7,{"scope":"desktop","pid":-7}],"pid":412})",
              {S{S::Snapshot{"abc"}}, S{S::Named{"Zenity"}}, S{S::Desktop{}}, S{S::Pid{-7}}, S{S::Pid{412}}}, ""},
             {"click", R"({"window_id":3,"element_token":"s9:1"})", {S{S::Snapshot{"s9"}}}, ""},
             {"click", R"({"element_token":"nocolon","bundle_id":"zenity","kind":"window"})", {S{S::Bundle{"zenity"}}}, ""},
             {"click", R"({"pid":3.0})", {}, "A pid is a whole number."},
             {"click", R"({"pid":2147483648})", {}, "A pid is a whole number."},
             {"click", R"({"steps":[{"pid":1e2}]})", {}, "A pid is a whole number."},
             {"click", R"({"pid":"412"})", {}, "Pass the pid of the app the tool is for, as list_apps or launch_app gives it."},
             {"click", R"({"pid":1,"inner":{"window":2}})", {}, "Name a window's app with app or pid."},
             {"click", R"({"pid":1,"inner":{"window_id":2}})", {}, "Pass the pid of the window's app with window_id."},
             // Only the last of a repeated key counts, with all that is within it.
             {"click", R"({"pid":1,"inner":{"window":2},"inner":{"app":"Zenity"}})", {S{S::Pid{1}}, S{S::Named{"Zenity"}}}, ""},
             {"click", R"({"pid":1.5,"pid":4})", {S{S::Pid{4}}}, ""},
             {"click", R"({"pid":4,"pid":1.5})", {}, "A pid is a whole number."},
             {"click", R"({"app":"Old","a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"k":11,"l":12,"m":13,"n":14,"o":15,"p":16,"app":"New"})",
              {S{S::Named{"New"}}}, ""},
             // A window's app may be named after it; an array within an array names nothing.
             {"click", R"({"window":2,"steps":[[{"pid":1.5}],{"pid":9}],"app":"Zenity"})", {S{S::Pid{9}}, S{S::Named{"Zenity"}}}, ""},
             // An object's own sentence comes before what its members name; the first met refuses.
             {"click", R"({"pid":1,"inner":{"steps":[{"pid":2}],"window_id":4}})", {}, "Pass the pid of the window's app with window_id."},
             {"click", R"({"steps":[{"pid":2.5},{"window":1}]})", {}, "A pid is a whole number."},
             // Each subject once, where first named; a sentence after pid 0 still refuses.
             {"run_steps", R"({"steps":[{"app":"A"},{"app":"B"},{"app":"A","pid":3},{"pid":3}]})",
              {S{S::Named{"A"}}, S{S::Named{"B"}}, S{S::Pid{3}}}, ""},
             {"run_steps", R"({"steps":[{"pid":0},{"pid":0.5}]})", {}, "A pid is a whole number."},
             // A snapshot needs the last element token to be one.
             {"click", R"({"element_token":"s1:2","element_token":{"x":1},"window_id":3})", {},
              "Pass the pid of the window's app with window_id."},
             {"click", R"({"app":"A","inner":{"pid":5,"element_token":"s2:1"},"bundle_id":"b"})",
              {S{S::Named{"A"}}, S{S::Snapshot{"s2"}}, S{S::Pid{5}}, S{S::Bundle{"b"}}}, ""},
         }) {
        // No home directory is passed, as it serves only the file paths of a launch and none of
        // these cases launches anything.
        auto const checked = tools::checked({std::string(tool), std::string(arguments)}, std::nullopt);
        if (refused.empty()) {
            ASSERT_TRUE(checked) << arguments << ": " << checked.error()->result.summary;
            EXPECT_EQ(checked->subjects, named) << arguments;
        } else {
            ASSERT_FALSE(checked) << arguments;
            // Only the sentence is compared, so a changed error code would not be noticed here.
            EXPECT_EQ(checked.error()->result.summary, refused) << arguments;
        }
    }
}

TEST(ComputerUseSnapshots, AreCheckedAgainstThoseTheDriverReported)
{
    using S = tools::Subject;
    auto const lookup = computer_use_lookup();
    // The newer of two pairs of one snapshot names the app.
    auto const reached = subjects({S{S::Snapshot{"aaaaaaaaaaaa"}}}, lookup);
    ASSERT_TRUE(reached);
    // The id stands first with pid 500, Notes, and later with 412, Zenity. A search from the
    // oldest pair would return Notes.
    EXPECT_EQ(*reached, (std::vector<Subject>{App{"zenity", "Zenity"}}));
    EXPECT_EQ(refusal_of(subjects({S{S::Snapshot{"cccccccccccc"}}}, lookup)),
              "stale_snapshot: That snapshot isn't one Vael read; read the window again with get_window_state.");
}

// Three pairs survive: s1 at the top, s5 two levels down with a negative pid, and s6 after the
// array. s2 has a fraction in its pid, s3 is one past the largest 32-bit number, s4 doesn't fit 64
// signed bits, and the last step's snapshot id is a number instead of a string.
TEST(ComputerUseSnapshots, AreFoundAtAnyDepthWithAWholePid)
{
    auto const answer = util::json::parse(R"({"snapshot_id":"s1","pid":412,"steps":[
        {"snapshot_id":"s2","pid":3.0},{"snapshot_id":"s3","pid":2147483648},{"snapshot_id":"s4","pid":18446744073709551615},
        {"inner":{"snapshot_id":"s5","pid":-2}},{"snapshot_id":7,"pid":1}],"last":{"snapshot_id":"s6","pid":9}})");
    std::vector<std::pair<std::string, std::int32_t>> found;
    ASSERT_TRUE(answer);
    remember_snapshots_within(answer->root(), found);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::int32_t>>{{"s1", 412}, {"s5", -2}, {"s6", 9}}));
}

// Only for names the companion is given: tool_named returns null for others, and this dereferences
// it unchecked.
tools::Tool const& computer_use_tool(std::string_view name) { return *tools::tool_named(name); }

TEST(ComputerUseReceipts, SayWhatTheToolDidWhere)
{
    Said const fine{.text = "ok"};
    struct Case {
        std::string_view tool;
        std::vector<Subject> reached;
        std::string summary;
    };
    // The places are expected in the order reached, joined by commas and followed by the tool's
    // name in brackets. The two listing tools reach nothing and have a sentence without a place.
    for (auto const& [tool, reached, said] : std::initializer_list<Case>{
             {"list_apps", {}, "Listed the apps and windows (list_apps)."},
             {"list_windows", {}, "Listed the apps and windows (list_windows)."},
             {"launch_app", {App{"zenity", "Zenity"}}, "Acted in Zenity (launch_app)."},
             {"zoom", {App{"zenity", "Zenity"}}, "Looked in Zenity (zoom)."},
             {"clipboard_write", {Clipboard{}}, "Acted in your clipboard (clipboard_write)."},
             {"click", {App{"zenity", "Zenity"}, Screen{}}, "Acted in Zenity, your screen (click)."},
         }) {
        EXPECT_EQ(summary(computer_use_tool(tool), reached, fine), said);
        auto const carried = result_of(computer_use_tool(tool), reached, fine);
        ASSERT_TRUE(carried);
        // The stage is worked out from the tool's own `acts` flag, so a tool that only looks must
        // come back as observed and one that acts as applied.
        EXPECT_EQ(carried->stage, computer_use_tool(tool).acts ? api::vael::run::Stage::applied : api::vael::run::Stage::observed);
        EXPECT_EQ(carried->tool->text, "ok");
    }
}

TEST(ComputerUseReceipts, AToolThatFailedIsRefusedWithItsCodeAndFirstLine)
{
    std::vector<Subject> const zenity{App{"zenity", "Zenity"}};
    // The line ends in a carriage return and a line feed, and neither may end up in the summary.
    // The receipt's own text still has to keep everything the tool said.
    Said failed{.text = "no element matches\r\nmore", .structured = R"({"code":"element_not_found"})", .is_error = true};
    auto carried = result_of(computer_use_tool("click"), zenity, failed);
    ASSERT_FALSE(carried);
    EXPECT_EQ(carried.error()->result.summary, "click in Zenity failed: no element matches");
    EXPECT_EQ(carried.error()->result.error_code, "element_not_found");
    EXPECT_EQ(carried.error()->result.tool->text, "no element matches\r\nmore");

    // A code that isn't a string counts as none, so the general tool_failed stands in, just as it
    // does below when there is no structured content at all.
    failed.structured = R"({"code":5})";
    EXPECT_EQ(result_of(computer_use_tool("click"), zenity, failed).error()->result.error_code, "tool_failed");
    failed.structured.reset();
    // A single line of 500 characters has no break to end it, so the summary must cut it, at 400.
    failed.text = std::string(500, 'x');
    carried = result_of(computer_use_tool("click"), zenity, failed);
    EXPECT_EQ(carried.error()->result.error_code, "tool_failed");
    EXPECT_EQ(carried.error()->result.summary, "click in Zenity failed: " + std::string(400, 'x'));
}

// The é takes two bytes but is one character, so the first text is exactly at the limit while its
// byte count is one over: a limit counted in bytes would cut it.
TEST(ComputerUseReceipts, BoundTheToolsTextByCharacters)
{
    Said said{.text = std::string(longest_tool_text - 1, 'x') + "é"};
    EXPECT_EQ(result_of(computer_use_tool("list_apps"), {}, said)->tool->text, said.text);
    // One character more puts the text over the limit. The y goes, the é stays whole, and the
    // notice is added on a line of its own beyond the limit.
    said.text += "y";
    EXPECT_EQ(result_of(computer_use_tool("list_apps"), {}, said)->tool->text,
              std::string(longest_tool_text - 1, 'x') + "é\n[What the tool said is cut here.]");
}

}  // namespace
}  // namespace workspace::vael::apps
