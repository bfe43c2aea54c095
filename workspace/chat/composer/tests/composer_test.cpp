// The composer in a window against the stand-in: the catalog read and its failures with the retry
// from the model menu, the draft's keys through the lens, the readiness rule, the operations the
// owners call, and the attachments it reads and hands over.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "testing/service/model_catalog_area.h"
#include "vorn/input/action_registry.h"
#include "workspace/chat/attachments/file_types.h"
#include "workspace/chat/composer/actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/composer/view.h"
#include "workspace/library/tests/windowed.h"

namespace workspace::chat::composer {
namespace {

using namespace std::chrono_literals;
using api::model_catalog::ReasoningEffort;
using lens::Persona;

// Shared by the scripted replies and the request count, so both name the same endpoint.
constexpr std::string_view catalog_path = "/api/v1/settings/models/catalog";

// The composer is empty until a test calls open() or open_read(), and the helpers dereference it
// unchecked, so one of those two comes first. What the composer emits collects in events through
// the subscription.
class ComposerTest : public testing::WindowedTest {
protected:
    void TearDown() override
    {
        // The subscription's callback captures this fixture, so it is released first, then the
        // composer, and both before the base teardown runs.
        subscription.reset();
        composer.reset();
        WindowedTest::TearDown();
    }

    // May be called again within one test, as the case loops do: each call replaces the composer
    // and starts with no events.
    void open(connection::Connection connection)
    {
        // The old subscription ends before the list is cleared, so nothing from a previous
        // composer can land among the new one's events.
        subscription.reset();
        events.clear();
        composer = with_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<Composer>([&](vorn::Context<Composer>& cx) {
                return Composer(std::move(connection), util::SharedString::from_static("Do you have a question or want to ideate..."), window, cx);
            });
        });
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<ComposerEvent>(*composer, [this](vorn::Entity<Composer>, ComposerEvent const& e, vorn::App&) { events.push_back(e); });
        });
        // The lambda looks up the composer member each time it runs. The column is justified to
        // its end, which puts the composer at the bottom of the window.
        build = [this](vorn::Window&, vorn::App&) {
            return vorn::into_any_element(vorn::div().size_full().flex().flex_col().justify_end().p(vorn::px(16)).child(vorn::AnyView(*composer)));
        };
        draw();
        // Two reads lead from the composer to its draft and on to the draft's focus handle. The
        // keys and text a test sends are meant for the draft, so it takes the focus before open()
        // returns.
        focus(cx->update([&](vorn::App& app) { return app.read_entity(app.read_entity(*composer).draft).focus_handle; }));
    }
    // Opens the composer and waits for the catalog read to end. The assertion returns from this
    // helper only: if it fails, the calling test is marked as failed but still runs on.
    void open_read()
    {
        open(connect());
        ASSERT_TRUE(run_until([&] { return !read().reading_catalog(); }));
        draw();
    }

    // The explicit return type matters: without it the lambda would deduce a Composer by value
    // instead of a reference to the entity.
    Composer const& read() { return cx->update([&](vorn::App& app) -> Composer const& { return app.read_entity(*composer); }); }
    // Runs f on the composer with its window and context and hands back whatever f returns, which
    // is how tests get at the result of take_attachments or a remove handler.
    template <typename F>
    auto update(F&& f)
    {
        return with_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*composer, [&](Composer& c, vorn::Context<Composer>& cx) { return f(c, window, cx); });
        });
    }
    std::string draft_text()
    {
        // The draft's handle is copied out first because read() runs its own cx->update; calling
        // it inside the one below would nest the two.
        auto const area = read().draft;
        return cx->update([&](vorn::App& app) { return std::string(app.read_entity(area).content.text.view()); });
    }
    // Also a sign of the lens: the tests see it empty while a mention is open and back at the
    // opening text once the mention closes.
    std::string placeholder()
    {
        auto const area = read().draft;
        return cx->update([&](vorn::App& app) { return std::string(app.read_entity(area).placeholder.view()); });
    }
    bool ready() { return cx->update([&](vorn::App& app) { return app.read_entity(*composer).ready(app); }); }
    // A running total since the last open(), so tests compare it with 1, then 2, and not with the
    // sends of one key press.
    std::size_t sends() const
    {
        return std::ranges::count_if(events, [](ComposerEvent const& e) { return e.kind == ComposerEvent::Kind::Send; });
    }
    std::size_t catalog_reads() const { return service->requests_to("GET", catalog_path).size(); }

    std::optional<vorn::Entity<Composer>> composer;
    std::optional<vorn::Subscription> subscription;
    std::vector<ComposerEvent> events;
};

TEST_F(ComposerTest, TheCatalogIsReadWithTheBearerAndGivesTheChatModels)
{
    // The delay of 300ms keeps the read pending long enough for the check right after open() to
    // see a composer without models.
    service->script("GET", std::string(catalog_path),
                    standin::Script::respond(standin::Reply::json(200, standin::model_catalog().dump()), 300ms));
    open(connect());
    EXPECT_EQ(read().turn_settings(), (std::pair<std::optional<std::string>, std::optional<ReasoningEffort>>{})) << "nothing before the read";
    ASSERT_TRUE(run_until([&] { return !read().reading_catalog(); }));
    auto const requests = service->requests_to("GET", catalog_path);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].header("Authorization"));
    EXPECT_TRUE(requests[0].header("Authorization")->starts_with("Bearer "));
    ASSERT_EQ(read().models.size(), 3u);
    EXPECT_EQ(read().default_model, "orlith-quill-2");
    // Nothing has been chosen, so both halves come from the catalog: its default model and that
    // model's default effort.
    EXPECT_EQ(read().turn_settings(), (std::pair<std::optional<std::string>, std::optional<ReasoningEffort>>{"orlith-quill-2", ReasoningEffort::medium}));
}

TEST_F(ComposerTest, AFailedReadLeavesSelectModelUntilTheModelMenuReadsAgain)
{
    struct Case {
        char const* what;
        standin::Script script;
    };
    // One failure in the status, one in the transport and one in the body. All three must end in
    // the same state: no models, a warning in the log, and a menu that can read again.
    Case const cases[] = {
        {"a server error", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later."))},
        {"a dropped connection", standin::Script::drop()},
        {"garbage", standin::Script::respond(standin::Reply::json(200, "<html>oops</html>"))},
    };
    for (auto const& c : cases) {
        // Resets the request count for this case, so the total of 2 checked below is not raised by
        // the cases before it.
        service->clear_records();
        service->script("GET", std::string(catalog_path), c.script);
        open(connect());
        // With text in the draft, the missing model is what keeps the composer from being ready,
        // not an empty message.
        type("A question");
        ASSERT_TRUE(run_until([&] { return !read().reading_catalog(); })) << c.what;
        draw();
        EXPECT_TRUE(read().models.empty()) << c.what;
        EXPECT_EQ(read().model_in_effect(), nullptr) << c.what;
        EXPECT_FALSE(ready()) << c.what << ": no model, no send";
        // Only the start of the message is compared, since the rest depends on how the read
        // failed.
        EXPECT_TRUE(std::ranges::any_of(util::log::capture::records(), [](auto const& r) {
            return r.target == log_target && r.level == util::log::Level::warn && r.message.starts_with("the chat models could not be listed: ");
        })) << c.what;

        // Opening the menu twice while the read runs asks once.
        update([](Composer& composer, vorn::Window& window, vorn::Context<Composer>& cx) {
            composer.open_models(window, cx);
            composer.open_models(window, cx);
        });
        EXPECT_TRUE(read().menu_open(ComposerMenu::Models)) << c.what;
        ASSERT_TRUE(run_until([&] { return !read().reading_catalog(); })) << c.what;
        // One read from open() that failed, plus one from the menu. A second request from the
        // second open_models call would make it 3.
        EXPECT_EQ(catalog_reads(), 2u) << c.what;
        EXPECT_EQ(read().models.size(), 3u) << c.what;
        // Nothing was typed after the failure, so being ready here also shows that the draft kept
        // its text through the failed read and the retry.
        EXPECT_TRUE(ready()) << c.what;
    }
}

TEST_F(ComposerTest, CatalogShapesAndTheDefaultKept)
{
    auto with_chat = [](auto change) {
        auto catalog = standin::model_catalog();
        // The loop variable must be a reference, or the change would edit a copy and the dump
        // would come out unaltered.
        for (auto& feature : catalog["features"]) {
            if (feature["id"] == "chat") {
                change(feature);
            }
        }
        return catalog.dump();
    };
    struct Case {
        char const* name;
        std::string body;
        std::size_t models;
        std::optional<std::string> default_model;
    };
    // A bad or missing default costs only the default: the 3 models stay listed. The last case
    // renames the feature's id, so its models are still in the body but no longer belong to chat,
    // and the count is 0.
    Case const cases[] = {
        {"a default naming no model", with_chat([](auto& f) { f["default_model_key"] = "orlith-gone-9"; }), 3, std::nullopt},
        {"no default", with_chat([](auto& f) { f["default_model_key"] = nullptr; }), 3, std::nullopt},
        {"no chat models", with_chat([](auto& f) { f["models"] = standin::Json::array(); }), 0, std::nullopt},
        {"no chat feature", with_chat([](auto& f) { f["id"] = "dari-vuzar"; }), 0, std::nullopt},
    };
    for (auto const& c : cases) {
        service->script("GET", std::string(catalog_path), standin::Script::respond(standin::Reply::json(200, c.body)));
        open(connect());
        ASSERT_TRUE(run_until([&] { return !read().reading_catalog(); })) << c.name;
        EXPECT_EQ(read().models.size(), c.models) << c.name;
        EXPECT_EQ(read().default_model, c.default_model) << c.name;
        // The composer does not fall back to the first listed model, even in the cases where 3 are
        // there to choose from.
        EXPECT_EQ(read().model_in_effect(), nullptr) << c.name << ": Select model until a choice";
    }
}

TEST_F(ComposerTest, TheModelMenuWithNoModelsOffersTryAgain)
{
    open_read();
    auto const menu = cx->update([&](vorn::App& app) {
        // The menu is built straight from the view function with empty model data, so its rows can
        // be checked without a failed read. It still needs a live composer for the menu opener.
        return view::model_menu(ui::context_menu::ContextMenu(app.read_entity(*composer).menu_opener(), app), {}, {}, {}, std::nullopt, true);
    });
    ASSERT_EQ(menu.entries().size(), 2u);
    auto const& disabled = std::get<ui::context_menu::Item>(menu.entries()[0]);
    EXPECT_EQ(disabled.label.view(), "Models could not be loaded");
    // A null action makes this row a notice: there is nothing for it to dispatch.
    EXPECT_EQ(disabled.action, nullptr);
    EXPECT_EQ(std::get<ui::context_menu::Item>(menu.entries()[1]).label.view(), "Try again");
}

// The key doubles as the display name. It is copied into both fields, while group and reasoning
// are moved; fields not set here keep their defaults.
api::model_catalog::CatalogModel model(std::string key, std::string group, std::optional<api::model_catalog::ModelReasoning> reasoning)
{
    api::model_catalog::CatalogModel m;
    m.key = key;
    m.display_name = key;
    m.group = std::move(group);
    m.reasoning = std::move(reasoning);
    return m;
}

TEST_F(ComposerTest, TheEffortInEffectFollowsTheModel)
{
    open_read();
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>&) {
        // The key "odd" is listed twice, first with reasoning and last without. The cases expect
        // an effort for it, so the first entry with a key is the one that counts. The unknown
        // level "bogus" must not stop the "low" after it from being chosen.
        c.models = {model("odd", "featured", api::model_catalog::ModelReasoning{{"high", "bogus", "low"}, "medium"}),
                    model("deep", "featured", api::model_catalog::ModelReasoning{{"low", "max"}, "low"}),
                    model("plain", "other", std::nullopt), model("odd", "other", std::nullopt)};
        c.default_model = "odd";
    });
    struct Case {
        char const* name;
        std::optional<std::string> chosen_model;
        std::optional<ReasoningEffort> chosen_effort;
        std::optional<std::string> key;
        std::optional<ReasoningEffort> effort;
    };
    // Traced for the first case: no model is chosen, so the key is the default "odd"; its default
    // effort "medium" is not among high, bogus and low, so the first level, high, applies. Max on
    // "odd" takes the same path, because max is not offered there either. A chosen key that is not
    // listed gives neither model nor effort and does not fall back to the default model.
    Case const cases[] = {
        {"a default outside the levels gives the first", std::nullopt, std::nullopt, "odd", ReasoningEffort::high},
        {"a chosen level the model offers", std::nullopt, ReasoningEffort::low, "odd", ReasoningEffort::low},
        {"Max on a model that offers it", "deep", ReasoningEffort::max, "deep", ReasoningEffort::max},
        {"Max on one that does not: its default", "odd", ReasoningEffort::max, "odd", ReasoningEffort::high},
        {"a model without reasoning has no effort", "plain", ReasoningEffort::max, "plain", std::nullopt},
        {"a key no longer listed: no model", "gone", ReasoningEffort::max, std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        // Both choices are overwritten for each case, also with nullopt, so no choice carries over
        // from the case before.
        update([&](Composer& composer, vorn::Window&, vorn::Context<Composer>&) {
            composer.chosen_model = c.chosen_model;
            composer.chosen_effort = c.chosen_effort;
        });
        EXPECT_EQ(read().turn_settings(), std::pair(c.key, c.effort)) << c.name;
    }
}

TEST_F(ComposerTest, EnterSendsShiftEnterBreaksAndReadinessHoldsBack)
{
    open_read();
    key("enter");
    EXPECT_EQ(sends(), 1u) << "an empty draft still reports Send; the owner ignores it";
    EXPECT_FALSE(ready());
    type("Two");
    // The line break comes from the composer's key handling; type() adds only the words around it.
    key("shift-enter");
    type("lines");
    EXPECT_EQ(draft_text(), "Two\nlines");
    EXPECT_TRUE(ready());
    key("enter");
    // The empty Enter at the start and this one. The Shift+Enter in between added none.
    EXPECT_EQ(sends(), 2u);
    EXPECT_EQ(draft_text(), "Two\nlines") << "the composer never clears on its own";
    key("escape");
    // This counts events of every kind, not just Send, so the two sends are all that has been
    // emitted.
    EXPECT_EQ(events.size(), 2u) << "Escape emits nothing";

    struct Case {
        char const* name;
        std::function<void(Composer&)> change;
    };
    // Each change is made alone to a composer that is otherwise ready, so a failing case points at
    // one condition.
    Case const holds[] = {
        {"preparing", [](Composer& c) { c.turn_phase = TurnPhase::Preparing; }},
        {"streaming", [](Composer& c) { c.turn_phase = TurnPhase::Streaming; }},
        {"an error line", [](Composer& c) { c.attachments.errors.push_back(util::SharedString("a.xyz: Unsupported file type: .xyz")); }},
        {"a chosen model not listed", [](Composer& c) { c.chosen_model = "gone"; }},
    };
    for (auto const& c : holds) {
        update([&](Composer& composer, vorn::Window&, vorn::Context<Composer>&) { c.change(composer); });
        EXPECT_FALSE(ready()) << c.name;
        // All three fields are reset whichever one the case touched. Being ready again afterwards
        // shows that the change was the only thing holding the composer back.
        update([&](Composer& composer, vorn::Window&, vorn::Context<Composer>&) {
            composer.turn_phase = TurnPhase::Idle;
            composer.attachments.errors.clear();
            composer.chosen_model.reset();
        });
        EXPECT_TRUE(ready()) << c.name;
    }
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.fill(" \n\n  ", cx); });
    EXPECT_FALSE(ready()) << "white space alone";
}

// Keys arrive as the platform sends them; text the lens lets pass is then typed, as the
// platform's text input does after an unhandled key-down.
TEST_F(ComposerTest, AnAtOpensAMentionThatTheKeysDrive)
{
    open_read();
    type("Ask ");
    // The part after the arrow is the character the key press would type; the lens goes by that
    // character, not by the key's name.
    key("shift-2->@");
    ASSERT_TRUE(read().lens.query) << "a typed @ opens a mention";
    EXPECT_EQ(draft_text(), "Ask ") << "and is not typed";
    EXPECT_EQ(placeholder(), "");
    EXPECT_EQ(read().lens.options().size(), 6u);
    key("c->c");
    key("shift-r->R");
    // The second key gave a capital R, yet the query holds "cr": the lens lowers the case of what
    // it takes in.
    EXPECT_EQ(read().lens.query, "cr");
    key("enter");
    EXPECT_EQ(read().lens.personas, std::vector{Persona::critic});
    EXPECT_FALSE(read().lens.query);
    EXPECT_EQ(sends(), 0u) << "Enter chose; it did not send";
    EXPECT_EQ(draft_text(), "Ask ");
    EXPECT_EQ(read().turn_mode()->personas, std::vector{Persona::critic});

    // A new mention starts with an empty query, and the critic chosen before stays chosen.
    key("shift-2->@");
    key("x->x");
    EXPECT_TRUE(read().lens.options().empty());
    key("down");
    EXPECT_TRUE(read().lens.query) << "Down with no rows passes and leaves the mention";
    key("shift-enter");
    EXPECT_FALSE(read().lens.query) << "Shift+Enter closes the mention";
    EXPECT_EQ(draft_text(), "Ask ") << "and adds no line";

    key("shift-2->@");
    key("p->p");
    key("o->o");
    key("space-> ");
    EXPECT_FALSE(read().lens.query) << "po and a space: the mention closes";
    // The lens let the space pass, so the text input now delivers it. The draft had one space at
    // its end and gets a second, which is why two are expected.
    type(" ");
    EXPECT_EQ(draft_text(), "Ask  ");
    EXPECT_EQ(placeholder(), "Do you have a question or want to ideate...");

    key("ctrl-2->@");
    EXPECT_FALSE(read().lens.query) << "with Control held the key types nothing the lens sees";
    // Here the @ reaches the text without a key press. The composer takes it out again and opens
    // the mention, so the draft is left with its two spaces.
    type("@");
    EXPECT_EQ(read().lens.query, "") << "an @ that lands in the text after white space still opens one";
    EXPECT_EQ(draft_text(), "Ask  ");
}

TEST_F(ComposerTest, PastedAndFilledMentionsLeaveTheText)
{
    open_read();
    // The text is split at the @: "Notes for " stays in the draft and "cri" becomes the query.
    type("Notes for @cri");
    EXPECT_EQ(read().lens.query, "cri");
    EXPECT_EQ(draft_text(), "Notes for ");
    EXPECT_EQ(read().lens.options(), std::vector{Persona::critic});
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.clear(cx); });
    EXPECT_EQ(draft_text(), "");
    EXPECT_EQ(read().lens.query, "cri") << "clear leaves an open mention";

    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.fill("Rewrite this … @cri", cx); });
    // The mention is taken out of filled text as a follow-up to the change, so pending work has to
    // finish before the draft is read.
    cx->run_until_parked();
    EXPECT_EQ(draft_text(), "Rewrite this … ");
    EXPECT_EQ(read().lens.query, "cri");

    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.fill("write me@cri", cx); });
    cx->run_until_parked();
    EXPECT_EQ(draft_text(), "write me@cri") << "an address-like word opens nothing";
    // A mention was still open from the previous fill, so this also shows that filling the draft
    // with plain text closes it.
    EXPECT_FALSE(read().lens.query);
    EXPECT_EQ(placeholder(), "Do you have a question or want to ideate...");
}

TEST_F(ComposerTest, FocusLeavingTheDraftClosesTheMention)
{
    open_read();
    key("shift-2->@");
    ASSERT_TRUE(read().lens.query);
    // Tab moves the focus off the draft, and that loss of focus closes the mention.
    key("tab");
    EXPECT_FALSE(read().lens.query);
    EXPECT_EQ(placeholder(), "Do you have a question or want to ideate...");
}

TEST_F(ComposerTest, CardChipsChangeTheDraftsLinesOnlyOnChange)
{
    open_read();
    int notified = 0;
    // The returned observer is held until the test ends so that notifications go on being counted.
    auto observer = cx->update([&](vorn::App& app) { return app.observe(*composer, [&](vorn::Entity<Composer>, vorn::App&) { ++notified; }); });
    std::vector<CardChip> const one{{"c1", util::SharedString("Mara"), "Character"}};
    // Reads the smallest height of the draft in lines. std::get throws if the draft's height is of
    // another kind than Grow, which would fail the test.
    auto rows = [&] {
        auto const area = read().draft;
        return cx->update([&](vorn::App& app) { return std::get<ui::text_area::Grow>(app.read_entity(area).height).min_rows; });
    };
    EXPECT_EQ(rows(), 2);
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.set_cards(one, cx); });
    // Notifications from the first call must all have arrived before the count is taken, or a late
    // one would be blamed on the second call.
    cx->run_until_parked();
    EXPECT_EQ(rows(), 1);
    int const after_first = notified;
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.set_cards(one, cx); });
    cx->run_until_parked();
    EXPECT_EQ(notified, after_first) << "the same chips notify nothing";
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.set_cards({}, cx); });
    // The draft is back at 2 lines, as before the first card. No wait is needed, because set_cards
    // changes the height before it returns.
    EXPECT_EQ(rows(), 2);
}

// Adds a folder of real files on disk, since the composer reads attachments by path.
class ComposerFilesTest : public ComposerTest {
protected:
    void SetUp() override
    {
        ComposerTest::SetUp();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / fmt::format("chat-composer-{}-{}", ::getpid(),
                                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The composer goes first, so its files are still there for as long as it exists.
        ComposerTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Writes one byte and then stretches the file to the wanted size, so files of many mebibytes
    // need no content written. Calling it again with the same name replaces the file.
    std::filesystem::path file(std::string const& name, std::uint64_t size)
    {
        auto const path = folder / name;
        // The stream is a temporary that closes at the end of this statement, so its byte is on
        // file before the resize.
        std::ofstream(path, std::ios::binary).put('x');
        std::filesystem::resize_file(path, size);
        return path;
    }
    // The attaching flag covers picked and dropped paths alike, so this serves after choose_files
    // and after attach_paths.
    void settle_files()
    {
        ASSERT_TRUE(run_until([&] { return !read().attachments.attaching; }));
        draw();
    }
    // Clicks a card's remove control.
    void remove(std::uint64_t id)
    {
        // The handler is fetched in one update and called outside it, so that it can update the
        // composer itself without nesting.
        auto const handler = update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { return c.remove_attachment(id, cx); });
        with_window([&](vorn::Window& window, vorn::App& app) { handler(vorn::ClickEvent{}, window, app); });
    }
    std::filesystem::path folder;
};

TEST_F(ComposerFilesTest, APickAddsWhatReadsAndListsWhatFailed)
{
    open_read();
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>&) { c.attachments.errors.push_back(util::SharedString("earlier")); });
    // No answer at all is how a cancelled file dialog comes back, as opposed to a list of paths.
    cx->platform().script_paths_answer(std::nullopt);
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.choose_files(cx); });
    settle_files();
    EXPECT_EQ(read().attachments.errors.size(), 1u) << "a cancelled pick keeps earlier lines";

    // The middle file is 5 * 1,048,576 + 1 = 5,242,881 bytes, a single byte past the limit, and
    // stands between two good ones to show that a failure does not stop the files after it.
    cx->platform().script_paths_answer(std::vector{file("one.md", 10), file("two.md", 5 * attachments::mebibyte + 1), file("three.txt", 2)});
    // All three calls share one update, so the second and third meet a composer that is already
    // attaching.
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
        c.choose_files(cx);
        c.choose_files(cx);
        c.attach_paths({"/nowhere.md"}, cx);
    });
    EXPECT_TRUE(read().attachments.attaching) << "a second click and a drop while picking do nothing";
    settle_files();
    auto const& files = read().attachments.files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].file.name.view(), "one.md");
    EXPECT_EQ(files[1].file.name.view(), "three.txt");
    // The ids are consecutive although a refused file came between the two: a file that fails uses
    // up no id.
    EXPECT_EQ(files[1].id, files[0].id + 1);
    // The whole list is compared. The line "earlier" is gone, so a pick that goes through replaces
    // old errors, and there is no line for /nowhere.md, so the drop was never tried.
    EXPECT_EQ(read().attachments.errors, (std::vector{util::SharedString("two.md: File exceeds 5MB limit")}));
}

// The cards as the accessibility tree tells them: in the order they came, files and quotes mixed,
// each with its own remove control, a picture named though only its thumbnail is drawn.
TEST_F(ComposerFilesTest, CardsFollowTheOrderOfArrival)
{
    // Accessibility is switched on before the composer is first drawn, so the tree read at the end
    // covers it.
    platform->simulate_a11y_activation();
    open_read();
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.attach_paths({file("notes.md", 1'536)}, cx); });
    settle_files();
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.quote("The lamp swung once.", 2, cx); });
    // The path is relative, so the test has to run from the directory that holds the chat folder.
    // A real picture is used because its card draws a thumbnail.
    std::filesystem::copy_file("chat/attachments/tests/data/picture.jpg", folder / "harbour.jpg");
    // notes.md is attached a second time on purpose: the same path gives a second card and is not
    // merged with the first.
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.attach_paths({folder / "harbour.jpg", file("notes.md", 1'536)}, cx); });
    settle_files();
    draw();

    auto const tree = platform->a11y_tree();
    ASSERT_TRUE(tree);
    std::vector<std::string> cards;
    std::vector<std::string> removes;
    // A depth-first walk with its own stack, starting at the root.
    std::vector<std::uint64_t> todo{tree->root()};
    while (!todo.empty()) {
        auto const* node = tree->node(todo.back());
        todo.pop_back();
        if (!node) {
            continue;
        }
        if (node->label.view() == "Chat context attachments") {
            for (auto child : node->children) {
                auto const* card = tree->node(child);
                cards.emplace_back(card->label.view());
                for (auto inner : card->children) {
                    if (auto const* control = tree->node(inner); control && control->role == vorn::A11yRole::Button) {
                        removes.emplace_back(control->label.view());
                    }
                }
            }
        }
        // The last child is pushed first, so the first child is popped next and nodes are visited
        // in the order of the tree.
        todo.insert(todo.end(), node->children.rbegin(), node->children.rend());
    }
    EXPECT_EQ(cards, (std::vector<std::string>{"File attachment notes.md", "Text quote attachment", "Image attachment harbour.jpg",
                                               "File attachment notes.md"}));
    EXPECT_EQ(removes, (std::vector<std::string>{"Remove file notes.md from chat context", "Remove quote from chat context",
                                                 "Remove image harbour.jpg from chat context", "Remove file notes.md from chat context"}));
}

TEST_F(ComposerFilesTest, AnOversizedTurnIsRefusedAndKeepsEverything)
{
    open_read();
    type("Compare them");
    update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
        // Each file of 12 mebibytes is accepted by itself; it is the 24 together that the turn
        // refuses below.
        c.attach_paths({file("a.pdf", 12 * attachments::mebibyte), file("b.pdf", 12 * attachments::mebibyte)}, cx);
    });
    settle_files();
    ASSERT_EQ(read().attachments.files.size(), 2u);
    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.quote("  a line  ", 3, cx); });

    realtime::chat::ChatRequest request;
    request.message = "Compare them";
    // An empty result means the turn was refused. Nothing may be handed over or removed in that
    // case, so the user can drop a file and try again.
    auto const refused = update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { return c.take_attachments(request, cx); });
    EXPECT_FALSE(refused);
    EXPECT_EQ(read().attachments.errors, std::vector{util::SharedString(attachments::too_large_message)});
    EXPECT_EQ(read().attachments.files.size(), 2u);
    EXPECT_EQ(read().attachments.quotes.size(), 1u);
    EXPECT_EQ(draft_text(), "Compare them");
    // The refusal left an error line, and any error line holds readiness back.
    EXPECT_FALSE(ready());

    // The id is copied, since the entry it is read from is about to be removed; it is used once
    // more at the end.
    auto const first = read().attachments.files[0].id;
    remove(first);
    update([&](Composer& c, vorn::Window& window, vorn::Context<Composer>& cx) { c.continue_without_failed(window, cx); });
    // With the first file gone, 12 mebibytes are left and the same request goes through. The
    // result pairs the files with the quotes, and the composer gives up both.
    auto const taken = update([&](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { return c.take_attachments(request, cx); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->first.size(), 1u);
    ASSERT_EQ(taken->second.size(), 1u);
    // The quote was added as "  a line  ": the white space around it is trimmed and its page, 3,
    // travels along.
    EXPECT_EQ(taken->second[0].text, "a line");
    EXPECT_EQ(taken->second[0].source_page, 3u);
    EXPECT_TRUE(read().attachments.files.empty());
    EXPECT_TRUE(read().attachments.quotes.empty());
    remove(first);
    EXPECT_TRUE(read().attachments.files.empty()) << "removing a card already taken changes nothing";
}

}  // namespace
}  // namespace workspace::chat::composer

namespace workspace::chat::composer {
namespace {

// The lens menus open from their buttons once laid out; a chosen row's action comes back through
// the refocused draft to the composer.
TEST_F(ComposerTest, TheLensMenusSetTheModeAndTheAudience)
{
    open_read();
    update([](Composer& c, vorn::Window& window, vorn::Context<Composer>& cx) { c.open_lens_menu(ComposerMenu::LensPolicy, window, cx); });
    EXPECT_FALSE(read().menu_open(ComposerMenu::LensPolicy)) << "no lens row drawn, no anchor, no menu";

    type("What would a book club ask?");
    key("shift-2->@");
    key("r->r");
    key("e->e");
    key("a->a");
    key("enter");
    ASSERT_EQ(read().lens.personas, std::vector{Persona::reader});
    // Choosing the persona brings up the lens row, but the menu needs the place of its button,
    // which is known only after this draw.
    draw();
    update([](Composer& c, vorn::Window& window, vorn::Context<Composer>& cx) { c.open_lens_menu(ComposerMenu::LensPolicy, window, cx); });
    draw();
    ASSERT_TRUE(read().menu_open(ComposerMenu::LensPolicy));
    with_window([](vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<ChooseLensPolicy>(lens::RoundPolicy::ReaderReactions), app);
    });
    draw();
    EXPECT_EQ(read().lens.policy, lens::RoundPolicy::ReaderReactions);

    update([](Composer& c, vorn::Window& window, vorn::Context<Composer>& cx) { c.open_lens_menu(ComposerMenu::LensAudience, window, cx); });
    draw();
    ASSERT_TRUE(read().menu_open(ComposerMenu::LensAudience));
    with_window([](vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<ChooseLensAudience>(lens::AudiencePreset::BookClubReaders), app);
    });
    draw();
    auto const mode = read().turn_mode();
    ASSERT_TRUE(mode);
    // Under ReaderReactions the mode carries the audience and leaves the personas out, although
    // reader was chosen above.
    EXPECT_TRUE(mode->personas.empty());
    EXPECT_EQ(mode->audience, lens::AudiencePreset::BookClubReaders);

    update([](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { c.end_lens(cx); });
    EXPECT_FALSE(read().turn_mode());
    // Ending the lens drops the mode but keeps the chosen audience.
    EXPECT_EQ(read().lens.audience, lens::AudiencePreset::BookClubReaders);
}

TEST(ComposerActions, NoneCanBeBuiltFromJson)
{
    // Registration has to come before the default registry is built, so that the registry knows
    // these names.
    register_actions();
    auto const registry = vorn::ActionRegistry::build_default();
    for (std::string_view name : {ChooseChatModel::action_name, ChooseChatEffort::action_name, ChooseLensPolicy::action_name,
                                  ChooseLensAudience::action_name, RetryChatModels::action_name}) {
        auto built = registry.build_action(name, "{}");
        // A refused build comes back as an error value, whose message starts with the action's own
        // name.
        ASSERT_FALSE(built) << name;
        EXPECT_EQ(built.error().message(), std::string(name) + " cannot be built from JSON");
    }
}

}  // namespace
}  // namespace workspace::chat::composer
