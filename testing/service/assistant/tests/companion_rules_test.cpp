/*
 * Drives companion_reply with typed messages against one fixed page and one fixed set of lookups,
 * and checks either the command it returns or the plain text it answers with. A message is matched
 * to a rule, the rule fills its command from the context and from the lookups, and a rule that
 * lacks a page, a project or a known title returns a sentence and no command. The context and
 * lookups are built anew by two helpers, so a test can alter its own copy without touching the
 * others. The last test covers failed_reply, which picks its sentence from the message and context
 * alone, with no lookups.
 */
#include "testing/service/assistant/companion_rules.h"

#include <gtest/gtest.h>

// The companion's rules: the first that matches the message asks for its command over the
// request's context, and anything else is answered from the open page.
namespace standin::assistant {
namespace {

namespace vc = api::vael::command;
using api::vael::context::Context;

// The answers below depend on this exact text: its sentences hold 5, 12 and 2 words, which gives
// the 19 words and the longest sentence that the page reading quotes. It has no line break, so the
// whole of it is also the last paragraph that the ideas are drawn from.
constexpr char const* page_text = "Mara waited at the harbour. The tide came in, grey and slow, and Oskar did not come. She left.";

// The ids, title, revision and end set here come back inside the expected commands, so a change to
// one of them must be made in those expectations too.
Context on_page()
{
    Context context;
    context.route = "/project/project-1/page/1";
    context.project_id = "project-1";
    context.project_title = "Harbour";
    api::vael::context::Document document;
    document.page_id = "page-1";
    document.revision = "rev-7";
    document.text = page_text;
    document.end = 96;
    context.document = document;
    return context;
}

// Stands in for what the rules must ask the outside about: a project id by its title, and the last
// edit made on a page. The page_titled lookup is not set here; the test of opening pages assigns
// it on its own copy.
CompanionLookups lookups()
{
    // The title is accepted in lower case and as written, so the tests hold whichever form the
    // rule passes on.
    return {[](std::string_view title) -> std::optional<std::string> {
                return title == "the salt road" || title == "The Salt Road" ? std::optional<std::string>("project-salt-road")
                                                                           : std::nullopt;
            },
            [](std::string_view page) -> std::optional<std::string> {
                return page == "page-1" ? std::optional<std::string>("action-9") : std::nullopt;
            }};
}

TEST(CompanionRules, EachRuleAsksForItsCommandTheFirstMatchDeciding)
{
    // Several messages would fit more than one rule, and the order of the rules settles them.
    // "undo the rewrite and go back" names an undo, a rewrite and a way back, and must come out as
    // undo_edit, while "go back" alone is a navigation.
    struct Case {
        std::string message;
        vc::Kind kind;
    } const cases[] = {
        {"Undo that", vc::Kind::undo_edit},
        {"undo the rewrite and go back", vc::Kind::undo_edit},
        {"Open The Salt Road", vc::Kind::navigate},
        {"Take me to the library", vc::Kind::navigate},
        {"go back", vc::Kind::navigate},
        {"Make the text larger", vc::Kind::set_appearance},
        {"Use a serif font", vc::Kind::set_appearance},
        {"minimal mode please", vc::Kind::set_appearance},
        {"Switch to dark mode", vc::Kind::update_preference},
        {"Add \u201cThe gulls went quiet.\u201d", vc::Kind::write_text},
        {"Rewrite this page", vc::Kind::edit_text},
        {"Replace \u201cMara\u201d with \u201cMarit\u201d", vc::Kind::replace_text},
        {"Bold \u201cthe harbour\u201d", vc::Kind::format_text},
        {"Clear the page", vc::Kind::clear_page},
        {"Delete this page", vc::Kind::delete_page},
        {"delete this project", vc::Kind::delete_project},
        {"Start a new chat", vc::Kind::create_chat},
        {"Research harbour tides in winter", vc::Kind::research_chat},
        {"Plan scenes for this page", vc::Kind::generate_outline},
        {"Export as PDF", vc::Kind::export_document},
        {"Import a file", vc::Kind::import_document},
        {"Check my page", vc::Kind::editor},
    };
    for (auto const& c : cases) {
        auto const reply = companion_reply(c.message, on_page(), lookups());
        // Stops the test at a message that got no command, since the next line reads through the
        // optional.
        ASSERT_TRUE(reply.command) << c.message;
        EXPECT_EQ(reply.command->kind, c.kind) << c.message;
    }
}

TEST(CompanionRules, CommandsCarryWhatTheMessageAndThePageName)
{
    auto const context = on_page();
    // A message that gets no command makes value() throw, and an argument of another type makes
    // std::get throw, so a wrong rule fails the test at once. The command is returned by value,
    // because the reply it sits in is gone when the lambda returns.
    auto command = [&](std::string_view message) { return companion_reply(message, context, lookups()).command.value(); };

    // The page id comes from the context and the action id from the last_edit lookup for that
    // page.
    EXPECT_EQ(std::get<vc::UndoEdit>(command("undo").argument), (vc::UndoEdit{"page-1", "action-9"}));
    auto const opened = std::get<vc::Navigation>(command("Open The Salt Road").argument);
    EXPECT_EQ(opened.destination, vc::Destination::project);
    EXPECT_EQ(opened.project_id, "project-salt-road");
    EXPECT_EQ(std::get<vc::Navigation>(command("back").argument).destination, vc::Destination::back);
    EXPECT_EQ(std::get<vc::AppearanceChange>(command("larger").argument).font_size, vc::FontSizeChange::larger);

    // The whole reply is kept here, not just its command, because the added words must appear both
    // in the command's argument and in the reply's text.
    auto const added = companion_reply("add \u201cThe Gulls went quiet.\u201d", context, lookups());
    EXPECT_EQ(std::get<vc::WriteText>(added.command->argument),
              (vc::WriteText{"page-1", vc::Placement::end, std::nullopt, "The Gulls went quiet."}))
        << "the quoted text keeps the writer's case";
    EXPECT_EQ(added.text, "The Gulls went quiet.") << "drafted live before it is written";

    // Straight quotes serve as well as the curly ones used in the table of rules above. The
    // message doesn't say which occurrence it means, so the replacement covers all of them, and it
    // carries the revision of the page it was asked about.
    auto const replaced = std::get<vc::ReplaceText>(command("replace \"Mara\" with \"Marit\"").argument);
    EXPECT_EQ(replaced.find, "Mara");
    EXPECT_EQ(replaced.replacement, "Marit");
    EXPECT_EQ(replaced.occurrence.kind, vc::Occurrence::Case::all);
    EXPECT_EQ(replaced.revision, "rev-7");

    auto const bolded = std::get<vc::FormatText>(command("bold \u201cthe harbour\u201d").argument);
    EXPECT_EQ(bolded.passages, std::vector<std::string>{"the harbour"});
    EXPECT_EQ(bolded.add, std::vector<vc::TextMark>{vc::TextMark::bold});

    EXPECT_EQ(std::get<vc::ClearPage>(command("clear").argument), (vc::ClearPage{"page-1", "rev-7"}));
    EXPECT_EQ(std::get<vc::ProjectDeletion>(command("delete this project").argument), (vc::ProjectDeletion{"project-1", "Harbour"}));
    // The word that asks for the command is left out of the prompt, and the rest keeps the
    // writer's capitals.
    EXPECT_EQ(std::get<vc::Research>(command("research Harbour tides").argument).prompt, "Harbour tides");
    auto const exported = std::get<vc::ExportDocument>(command("export as pdf").argument);
    EXPECT_EQ(exported.format, vc::ExportFormat::pdf);
    auto const checks = std::get<vc::EditorCommand>(command("check").argument);
    EXPECT_EQ(checks.operation, vc::EditorOperation::checks);
    // The range ends where the context says the document ends, so this number must stay equal to
    // the one set in on_page.
    EXPECT_EQ(checks.to, 96u);

    // The plan's guidance is what the writer asks beyond planning, never the request itself.
    for (auto const& [message, guidance] : {std::pair{"plan scenes", ""}, std::pair{"Plan scenes.", ""},
                                            std::pair{"Plan scenes where the storm breaks.", "where the storm breaks"},
                                            std::pair{"please plan scenes: Oskar comes home", "Oskar comes home"}}) {
        // Courtesy, the request's own words, the colon after them and the closing full stop are
        // all stripped. "please plan scenes: Oskar comes home" leaves "Oskar comes home", and
        // "Plan scenes." leaves an empty guidance, not a missing command.
        EXPECT_EQ(std::get<vc::OutlineGeneration>(command(message).argument), (vc::OutlineGeneration{"project-1", "page-1", guidance}))
            << message;
    }

    // The list is split at the comma and at "and", and the full stop is not part of the last name.
    // The names are read from the reply's own cards field, beside the command.
    auto const cards = companion_reply("Make cards for Mara, Oskar and Tollan.", context, lookups());
    EXPECT_EQ(cards.command->kind, vc::Kind::create_cards);
    EXPECT_EQ(cards.cards, (std::vector<std::string>{"Mara", "Oskar", "Tollan"}));
}

TEST(CompanionRules, ARuleWithoutWhatItNeedsOrAnyOtherMessageIsAnsweredFromThePage)
{
    // Has neither a document nor a project, so "clear" is told to open a page and "new chat" to
    // open a project.
    Context nowhere;
    nowhere.route = "/library";
    // Answers are compared whole, so a change of wording in a rule must be repeated here. "add a
    // line" quotes no text to add, so it falls through to the same page reading as a question
    // does.
    struct Case {
        std::string message;
        Context context;
        std::string answer;
    } const cases[] = {
        {"how many words?", on_page(),
         "This page has **19 words**. Its longest sentence is \u201cThe tide came in, grey and slow, and Oskar did not come.\u201d"},
        {"how many words?", nowhere, "There is no page open, so I have nothing to read yet."},
        {"clear", nowhere, "Open a page first, and I'll work on it."},
        {"new chat", nowhere, "Open a project first, and I'll work in it."},
        {"cards for Mara", nowhere, "Open a project first, and I'll work in it."},
        {"open Nowhere Road", on_page(), "I can't find a project or a page called \u201cNowhere Road\u201d."},
        {"add a line", on_page(),
         "This page has **19 words**. Its longest sentence is \u201cThe tide came in, grey and slow, and Oskar did not come.\u201d"},
        {"undo", on_page(), "There is nothing of mine to undo on this page."},
    };
    for (auto const& c : cases) {
        auto found = lookups();
        // The usual lookups know an edit on page-1, which would turn "undo" into a command; only
        // this case needs a page without one.
        if (c.message == "undo") {
            found.last_edit = [](std::string_view) { return std::optional<std::string>(); };
        }
        auto const reply = companion_reply(c.message, c.context, found);
        EXPECT_FALSE(reply.command) << c.message;
        EXPECT_EQ(reply.text, c.answer) << c.message;
    }
}

TEST(CompanionRules, OpenNamesAProjectFirstAndElseAPage)
{
    // "The Salt Road" is known both as a project and as a page, which is what lets the test tell
    // which lookup wins.
    auto found = lookups();
    found.page_titled = [](std::string_view title) -> std::optional<std::pair<std::string, std::string>> {
        if (title == "The Harbour at Dawn" || title == "The Salt Road") {
            return std::pair<std::string, std::string>("project-1", "page-dawn");
        }
        return std::nullopt;
    };
    // Turns a reply without a command into nullopt, so a title that nothing matches can be
    // compared like the others.
    auto navigation = [&](std::string_view message) {
        auto const reply = companion_reply(message, on_page(), found);
        return reply.command ? std::optional<vc::Navigation>(std::get<vc::Navigation>(reply.command->argument)) : std::nullopt;
    };
    // A page is opened through its project: the destination is still project, with the page's id
    // beside the project's.
    EXPECT_EQ(navigation("open The Harbour at Dawn"),
              (vc::Navigation{vc::Destination::project, std::string("project-1"), std::string("page-dawn"), {}, {}}));
    EXPECT_EQ(navigation("Open The Salt Road"),
              (vc::Navigation{vc::Destination::project, std::string("project-salt-road"), {}, {}, {}}))
        << "a project of the title wins over a page of it";
    EXPECT_EQ(navigation("open The Harbour at Noon"), std::nullopt);
}

TEST(CompanionRules, TheOfferOfIdeasGetsThreeDirectionsFromTheLastParagraph)
{
    // "She left" is the closing sentence without its full stop, while "harbour" stands in the
    // first sentence, so the directions draw on more than the paragraph's end.
    auto const reply = companion_reply("I'm stuck on what happens next. Suggest three short, different directions the story could take, "
                                       "one sentence each, here in your reply. Don't write the scene.",
                                       on_page(), lookups());
    EXPECT_FALSE(reply.command) << "not the undo or write rules the message's words would meet later";
    EXPECT_EQ(reply.text,
              "**Three directions from your last paragraph:**\n\n"
              "1. Someone arrives who changes what \u201cShe left\u201d means.\n"
              "2. What they rely on fails them, and \u201charbour\u201d turns against them.\n"
              "3. Jump ahead a day, to the cost of \u201cShe left\u201d.");
    EXPECT_FALSE(reply.searching);
}

TEST(CompanionRules, QuotedWordsInAQuestionAreSearchedForFirst)
{
    // The search comes on top of the page reading and doesn't replace it, so the text is still
    // filled in.
    auto const quoted = companion_reply("what is a \u201cspring tide\u201d?", on_page(), lookups());
    EXPECT_FALSE(quoted.command);
    EXPECT_EQ(quoted.searching, std::optional<std::string>("spring tide"));
    EXPECT_NE(quoted.text.find("**"), std::string::npos) << "the answer carries its bold count";
    EXPECT_FALSE(companion_reply("how many words?", on_page(), lookups()).searching);
    EXPECT_FALSE(companion_reply("Add \u201cThe gulls went quiet.\u201d", on_page(), lookups()).searching)
        << "quoted words of a command are its text";
}

TEST(CompanionRules, AFailedRunSaysWhatCouldNotBeDone)
{
    // Only the document is removed and the project stays, which isolates the effect of having no
    // page open.
    Context elsewhere = on_page();
    elsewhere.document.reset();
    struct Case {
        char const* message;
        Context context;
        char const* sentence;
    };
    // The same question gets two sentences: with a page open the reading failed, without one the
    // answer did. Undo shares its sentence with the rewrite and the added text, while navigation
    // and planning get the general one.
    std::vector<Case> const cases{
        {"count the words", on_page(), "The page could not be read."},
        {"how many words?", on_page(), "The page could not be read."},
        {"how many words?", elsewhere, "The answer could not be written."},
        {"Rewrite this page", on_page(), "The writing could not be generated."},
        {"add \u201cThe gulls went quiet.\u201d", on_page(), "The writing could not be generated."},
        {"undo", on_page(), "The writing could not be generated."},
        {"Take me to the library", on_page(), "The request could not be carried out."},
        {"Plan scenes for this page", on_page(), "The request could not be carried out."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(failed_reply(c.message, c.context), c.sentence) << c.message;
    }
}

}  // namespace
}  // namespace standin::assistant
