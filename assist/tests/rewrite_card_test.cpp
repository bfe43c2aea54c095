// The rewrite card's requests and versions.

#include "assist/rewrite/card.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "assist/tests/card_fixture.h"
#include "editor/passage.h"
#include "ui/vael_target.h"

namespace assist::rewrite::card {
namespace {

using testing::CardFixture;

// Builds versions with the given numbers in the given order. The numbers need not match the
// positions, which is what the tests below rely on.
std::vector<Version> numbered(std::vector<std::uint32_t> numbers)
{
    std::vector<Version> versions;
    for (std::uint32_t n : numbers) {
        versions.push_back({fmt::format("version {}", n), {}, n});
    }
    return versions;
}

TEST(RewriteRequest, CarriesTheOptionTheInstructionsAndTheVersionsToAvoid)
{
    // The project and page ids expected below come from this assistant, not from arguments of
    // request_for.
    CardFixture f("<p>[Gulls circled.]</p>");
    Assistant const& assistant = *f.assistant;
    // One text with space around it and one blank, to show that avoided texts are trimmed and that
    // blank ones are dropped.
    std::vector<Version> const versions = {{"  First try. ", {}, 1}, {"   ", {}, 2}, {"Second try.", {}, 3}};
    struct Case {
        char const* name;
        RewriteAsk ask;
        std::vector<Version> versions;
        GenerationKind kind;
        std::optional<std::string> refinement;
        std::string operation;
        std::optional<std::string> target;
        std::string instructions;
        std::vector<std::string> avoided;
    } const cases[] = {
        {"a target goes as its key", asks::Preset{Rewrite::ChangeTense, Target{"past", "Past"}}, {}, kinds::Fresh{},
         std::nullopt, "change_tense", "past", "", {}},
        {"an option without one sends none", asks::Preset{Rewrite::Tighten, std::nullopt}, {}, kinds::Fresh{}, std::nullopt,
         "tighten", std::nullopt, "", {}},
        {"an instruction and its refinement join with a blank line", asks::Instruction{"Make it darker"}, versions,
         kinds::Version{0}, "shorter", "instructional_edit", std::nullopt, "Make it darker\n\nshorter",
         {"Second try."}},
        {"blank instructions are left out; every version with text is avoided", asks::Instruction{"  "}, versions,
         kinds::Version{0}, std::nullopt, "instructional_edit", std::nullopt, "", {"First try.", "Second try."}},
    };
    for (Case const& c : cases) {
        auto const request = request_for("Gulls circled.", c.ask, c.versions, c.kind, 2, 3, c.refinement,
                                         util::SharedString("model-b"), assistant);
        EXPECT_EQ(request.text, "Gulls circled.") << c.name;
        EXPECT_EQ(request.operation_type, c.operation) << c.name;
        EXPECT_EQ(request.target_value, c.target) << c.name;
        EXPECT_EQ(request.custom_instructions, c.instructions) << c.name;
        // The number in kinds::Version is a position in the list. When that version is being
        // refined its text is not avoided, which leaves "Second try." alone. Without a refinement
        // it is avoided like the others, so "First try." joins the list.
        EXPECT_EQ(request.avoid_texts, c.avoided) << c.name;
        EXPECT_EQ(request.num_versions, 2u) << c.name;
        EXPECT_EQ(request.start_version, 3u) << c.name;
        EXPECT_EQ(request.model, "model-b") << c.name;
        EXPECT_EQ(request.project_id, "project-1") << c.name;
        EXPECT_EQ(request.page_id, "page-1") << c.name;
    }
}

TEST(RewriteVersions, AddVersionsNeverPassesThreeVersionsOrNumberFour)
{
    // Each result is a count and a first number. One version leaves room for two more from number
    // 2, and two versions leave room for one, number 3. The first number stops at 4, so a list
    // holding 2 and 4 gets one version from 4, not from 5.
    struct Case {
        std::vector<std::uint32_t> numbers;
        std::optional<MoreVersions> expected;
    } const cases[] = {
        {{}, MoreVersions{2, 1}}, {{1}, MoreVersions{2, 2}}, {{1, 2}, MoreVersions{1, 3}},
        {{1, 2, 3}, std::nullopt}, {{4}, MoreVersions{1, 4}}, {{2, 4}, MoreVersions{1, 4}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(more_versions(numbered(c.numbers)), c.expected) << c.numbers.size();
    }
}

TEST(RewriteVersions, AnArrivingVersionReplacesItsNumberOrJoinsTheList)
{
    std::vector<Version> versions = numbered({1, 2});
    // The result is the position where the version now sits. For kinds::More the number decides: 2
    // is found at position 1 and replaced there, while 3 is not in the list yet and is appended at
    // position 2.
    EXPECT_EQ(take_version(versions, kinds::More{}, {"two again", {"Nothing to tighten."}, 2}), 1u);
    EXPECT_EQ(versions[1], (Version{"two again", {"Nothing to tighten."}, 2}));
    EXPECT_EQ(take_version(versions, kinds::More{}, {"three", {}, 3}), 2u);
    EXPECT_EQ(versions.size(), 3u);
    // In place, the version is replaced whole, whatever number it carries.
    EXPECT_EQ(take_version(versions, kinds::Version{0}, {"one refined", {}, 7}), 0u);
    EXPECT_EQ(versions[0], (Version{"one refined", {}, 7}));
    // Position 5 does not exist in a list of three, so the version is dropped and the list stays
    // as it was.
    EXPECT_EQ(take_version(versions, kinds::Version{5}, {"lost", {}, 1}), std::nullopt);
    EXPECT_EQ(versions.size(), 3u);
}

// Opens a card on a selection the way the editor would and plays the service's side of the stream.
// Opening already sends the first request, so a test starts with one under way.
struct Rewriting {
    CardFixture f;
    // Weak, so that this fixture does not keep a closed card alive and open() can tell that it has
    // gone.
    vorn::WeakEntity<RewriteCard> card;

    explicit Rewriting(std::string_view page = "<p>The quiet harbour [kept its boats.]</p>",
                       RewriteAsk ask = asks::Preset{Rewrite::Tighten, std::nullopt})
        : f(page)
    {
        auto opened = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            return RewriteCard::start(f.view.editor, f.assistant->clone(), ask, std::nullopt, window, app);
        });
        // An ASSERT cannot be used in a constructor, so the failure is recorded and the card is
        // left unset.
        EXPECT_TRUE(opened);
        if (opened) {
            card = *opened;
        }
        f.draw();
    }
    RewriteCard const& read()
    {
        // Needs an open card, since the upgraded handle is dereferenced unchecked. The reference
        // leads to the card's live state, so later updates show through it.
        return f.view.cx.read_entity(*card.upgrade(), [](RewriteCard const& c, vorn::App&) -> RewriteCard const& { return c; });
    }
    template <typename F>
    void update(F&& action)
    {
        // Pending work runs before this returns, so requests sent by the action can be checked
        // straight away.
        f.view.cx.update([&](vorn::App& app) { (void)card.update(app, std::forward<F>(action)); });
        f.view.cx.run_until_parked();
    }
    // Looked up afresh at each use, so after a second request the fed events belong to the newer
    // operation.
    std::string operation() { return f.last_operation("rewrite_request"); }
    void version(std::uint32_t number, std::string const& text, std::string_view warnings = "")
    {
        // The text is dumped as JSON to get its quotes and escapes. warnings is pasted in raw, so
        // it must be empty or begin with a comma.
        f.feed("version_final", operation(),
               fmt::format(R"(,"version":{},"final_text":{}{})", number, nlohmann::json(text).dump(), warnings));
    }
    // The counts are the same however many versions were fed, so the tests depend on the versions
    // that arrived and not on these numbers.
    void end() { f.feed("stream_end", operation(), R"(,"successful_versions":1,"requested_versions":1)"); }
    bool open() { return card.upgrade().has_value(); }
    std::vector<std::string> targets()
    {
        // A new frame is begun and drawn before the ids are read, so they describe the card as it
        // is now and not as it was last drawn.
        f.view.with_window([](vorn::Window& window, vorn::App& app) { ui::vael_target::VaelTargets::next_frame(window, app); });
        f.draw();
        return f.view.with_window([](vorn::Window& window, vorn::App& app) {
            std::vector<std::string> ids;
            for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(window, app)) {
                ids.emplace_back(drawn.id);
            }
            return ids;
        });
    }
};

bool has(std::vector<std::string> const& ids, std::string_view id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST(RewriteCard, AsksForTheFirstVersionAndShowsItOnceItCame)
{
    Rewriting r;
    auto frames = r.f.sent("rewrite_request");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["text"], "kept its boats.");
    EXPECT_EQ(frames[0]["operation_type"], "tighten");
    EXPECT_EQ(frames[0]["num_versions"], 1);
    EXPECT_EQ(frames[0]["start_version"], 1);
    auto targets = r.targets();
    EXPECT_TRUE(has(targets, "editor.rewrite.panel"));
    EXPECT_TRUE(has(targets, "editor.rewrite.generating"));
    EXPECT_FALSE(has(targets, "editor.rewrite.apply")) << "no footer before a version";

    r.version(1, "kept boats.", R"(,"warnings":["Nothing to tighten."])");
    r.end();
    ASSERT_EQ(r.read().versions().size(), 1u);
    EXPECT_FALSE(r.read().generating());
    // A warning that comes with a version is not a problem: the version can still be previewed and
    // applied.
    EXPECT_FALSE(r.read().problem());
    targets = r.targets();
    EXPECT_TRUE(has(targets, "editor.rewrite.preview"));
    EXPECT_TRUE(has(targets, "editor.rewrite.apply"));
    EXPECT_TRUE(has(targets, "editor.rewrite.discard"));

    // With one version held, more_versions gives two from number 2, which is what the second frame
    // must ask for. The text already shown goes along as one to avoid.
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.add_versions(cx); });
    frames = r.f.sent("rewrite_request");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]["num_versions"], 2);
    EXPECT_EQ(frames[1]["start_version"], 2);
    EXPECT_EQ(frames[1]["avoid_texts"], nlohmann::json::array({"kept boats."}));
    r.version(2, "kept the boats.");
    r.version(3, "held its boats.");
    r.end();
    EXPECT_EQ(r.read().versions().size(), 3u);
    // The selection has moved to the version that arrived last, at position 2.
    EXPECT_EQ(r.read().selected(), 2u);
    r.f.draw();
}

TEST(RewriteCard, AStreamWithNothingInItOrAnErrorSaysSoAndOffersRegenerate)
{
    {
        Rewriting r;
        // The event reports one successful version although none was fed. The card goes by what it
        // received and so reports a problem.
        r.end();
        EXPECT_FALSE(r.read().generating());
        EXPECT_EQ(r.read().problem(), util::SharedString("No rewrite came back. Try again."));
        EXPECT_TRUE(has(r.targets(), "editor.rewrite.preview"));
        r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.regenerate(cx); });
        EXPECT_TRUE(r.read().generating());
        EXPECT_FALSE(r.read().problem()) << "a new request clears the problem";
        EXPECT_EQ(r.f.sent("rewrite_request").size(), 2u);
    }
    {
        Rewriting r;
        // An error ends the request by itself, with no stream_end after it, and its message is
        // shown word for word.
        r.f.feed("error", r.operation(), R"(,"code":"busy","message":"Orlith is busy. Try again in a moment.")");
        EXPECT_EQ(r.read().problem(), util::SharedString("Orlith is busy. Try again in a moment."));
        EXPECT_FALSE(r.read().generating());
    }
}

TEST(RewriteCard, DeletingTheOnlyVersionClosesTheCardAndTheLastOfThreeSelectsTheNewLast)
{
    Rewriting r;
    // Called directly because add_versions asks for two at most. It replaces the request sent on
    // opening, and the versions fed below answer the new one.
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.generate(kinds::More{}, 3, 1, std::nullopt, cx); });
    r.version(1, "one.");
    r.version(2, "two.");
    r.version(3, "three.");
    r.end();
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.delete_selected(cx); });
    EXPECT_EQ(r.read().versions().size(), 2u);
    EXPECT_EQ(r.read().selected(), 1u);
    // Two versions are left, so the second call removes the last one and closes the card from
    // within its own update.
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) {
        card.delete_selected(cx);
        card.delete_selected(cx);
    });
    EXPECT_FALSE(r.open());
    // Closing also releases the passage that the editor was holding for the card.
    EXPECT_FALSE(r.f.view.read().passage());
}

TEST(RewriteCard, ARefinementWaitsWhileARequestIsUnderWay)
{
    Rewriting r;
    r.version(1, "kept boats.");
    // Types the text into the follow-up field and submits it, as a user would. Each level is
    // updated through its own entity, from card to follow-up to field.
    auto refine = [&](std::string text) {
        r.update([&](RewriteCard& card, vorn::Context<RewriteCard>& cx) {
            card.follow_up().update(cx, [&](result_card::FollowUp& follow, vorn::Context<result_card::FollowUp>& cx) {
                follow.field().update(cx, [&](ui::text_field::TextField& field, auto& cx) { field.set_text(text, cx); });
                follow.submit(cx);
            });
        });
    };
    // The version has arrived but the stream has not ended, so the request still counts as running
    // and the submit sends nothing.
    refine("shorter");
    EXPECT_EQ(r.f.sent("rewrite_request").size(), 1u);
    r.end();
    refine("shorter");
    auto frames = r.f.sent("rewrite_request");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]["custom_instructions"], "shorter");
    // The only version is the one being refined, so nothing is left to avoid. The field may be
    // missing or empty; both are accepted.
    EXPECT_FALSE(frames[1].contains("avoid_texts") && !frames[1]["avoid_texts"].empty());
    EXPECT_EQ(r.read().generating_kind(), GenerationKind(kinds::Version{0}));
    EXPECT_FALSE(r.read().selected_ready()) << "Apply waits for the version being refined";
}

TEST(RewriteCard, ApplyPutsTheVersionInThePageAndRecordsItARefusalKeepsTheCard)
{
    {
        Rewriting r;
        r.version(1, "held its boats.");
        r.end();
        r.f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            (void)r.card.update(app, [&](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.apply(window, cx); });
        });
        r.f.view.cx.run_until_parked();
        EXPECT_EQ(editor::notation::print(r.f.view.read().document()), "<p>The quiet harbour held its boats.</p>");
        EXPECT_FALSE(r.open());
        // Applying also reports to the host, with the applied text first and the text it replaced
        // second.
        ASSERT_EQ(r.f.requests->size(), 1u);
        EXPECT_EQ(r.f.requests->front(), host::HostRequest(host::requests::Record{{"project-1", "page-1", "held its boats.",
                                                                                    "kept its boats.", std::nullopt,
                                                                                    host::AppliedKind::Rewrite}}));
    }
    {
        // The page refuses a version that changes nothing.
        Rewriting r;
        // The same words as the selection, so putting them in the page would change nothing and
        // the page refuses.
        r.version(1, "kept its boats.");
        r.end();
        r.f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            (void)r.card.update(app, [&](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.apply(window, cx); });
        });
        r.f.view.cx.run_until_parked();
        ASSERT_TRUE(r.open());
        EXPECT_EQ(r.read().problem(), util::SharedString("This version could not be applied to the page."));
        // After a refusal the version, the card and the editor's passage all remain, so the user
        // can pick or generate another. Nothing is recorded for the host.
        EXPECT_EQ(r.read().versions().size(), 1u);
        EXPECT_TRUE(r.f.view.read().passage());
        EXPECT_TRUE(r.f.requests->empty());
        r.f.draw();
    }
}

TEST(RewriteCard, ApplyWaitsOnlyForTheVersionBeingRegeneratedAndAPressOutsideClosesWithoutApplying)
{
    Rewriting r;
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.generate(kinds::More{}, 2, 1, std::nullopt, cx); });
    r.version(1, "kept boats.");
    r.version(2, "held its boats.");
    r.end();
    // Regenerating redoes the selected version. The last arrival is selected, so this is position
    // 1, and Apply is blocked for that position alone.
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.regenerate(cx); });
    EXPECT_EQ(r.read().generating_kind(), GenerationKind(kinds::Version{1}));
    EXPECT_FALSE(r.read().selected_ready());
    r.update([](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.select(0, cx); });
    EXPECT_TRUE(r.read().selected_ready()) << "another version may be applied meanwhile";
    // Draws before the press, so that the mouse event meets a card already laid out on screen.
    r.f.draw();

    r.f.view.input(vorn::PlatformInput(vorn::MouseDownEvent{vorn::MouseButton::left(), {vorn::px(5), vorn::px(690)}, {}, 1, false}));
    EXPECT_FALSE(r.open());
    // The page keeps its original words and nothing is recorded, even though a finished version
    // was selected when the card closed.
    EXPECT_EQ(editor::notation::print(r.f.view.read().document()), "<p>The quiet harbour kept its boats.</p>");
    EXPECT_TRUE(r.f.requests->empty());
}

TEST(RewriteCard, ABlankOrUnreadableSelectionOpensNothing)
{
    CardFixture f("<p>Gulls[   ]circled.</p>");
    auto opened = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return RewriteCard::start(f.view.editor, f.assistant->clone(), asks::Preset{Rewrite::Tighten, std::nullopt},
                                  std::nullopt, window, app);
    });
    EXPECT_FALSE(opened);
    // The end, 900, lies far beyond this short page, so no text can be read for the selection.
    f.view.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(1, 900, cx); });
    opened = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return RewriteCard::start(f.view.editor, f.assistant->clone(), asks::Preset{Rewrite::Tighten, std::nullopt},
                                  std::nullopt, window, app);
    });
    EXPECT_FALSE(opened);
    // Covers both attempts: start gives up before anything is sent to the service.
    EXPECT_TRUE(f.sent("rewrite_request").empty());
}

}  // namespace
}  // namespace assist::rewrite::card
