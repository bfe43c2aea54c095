// The framework's own file panel: what the arrows, typing, Tab, Return and Escape do to the
// folder, the fields and the answer, the question before a file is replaced, and the panel in a
// window, driven by keys as a writer without a desktop portal drives it.

#include <fstream>

#include <gtest/gtest.h>

#include "vorn/elements/file_panel.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Answer = FilePanelModel::Answer;

// A fresh directory on disk for each test, removed with the object. Its listing is "..",
// "Archive", "drafts", "Book.docx", "notes.md", as rows 0 to 4, and the tests count arrow presses
// against that order, so an entry added here shifts them.
struct Folder {
    Folder()
    {
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a string
        // of its own that can be changed.
        std::string pattern = (fs::temp_directory_path() / "orlith-panel-XXXXXX").string();
        root = fs::path(mkdtemp(pattern.data()));
        fs::create_directories(root / "drafts");
        fs::create_directories(root / "Archive");
        fs::create_directories(root / ".hidden");
        for (char const* name : {"notes.md", "Book.docx", ".secret"}) {
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before a test lists it.
            std::ofstream(root / name) << "words";
        }
        std::ofstream(root / "drafts" / "one.md") << "one";
    }
    ~Folder()
    {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// The answer that holds exactly one path. A cancelled panel answers std::nullopt instead.
Answer chosen(fs::path path) { return Answer{std::vector<fs::path>{std::move(path)}}; }

TEST(FilePanelModel, FoldersComeFirstHiddenEntriesStayOutAndTheParentLeadsUp)
{
    Folder f;
    // The second member is true for a folder. ".secret" and ".hidden" are on disk but must not be
    // listed.
    std::vector<FolderEntry> const expected{
        {"..", true}, {"Archive", true}, {"drafts", true}, {"Book.docx", false}, {"notes.md", false}};
    EXPECT_EQ(folder_entries(f.root), expected);
    // Looks at the first entry only, because what else "/" holds differs between machines.
    EXPECT_EQ(folder_entries("/").front().name == "..", false) << "the root has no parent";
    EXPECT_EQ(folder_entries(f.root / "missing"), (std::vector<FolderEntry>{{"..", true}})) << "only the way up";
}

TEST(FilePanelModel, OpeningByKeys)
{
    Folder f;
    FilePanelModel panel(f.root, OpenPanelOptions{});
    EXPECT_EQ(panel.path_text(), f.root.string() + "/");

    // Down past ".." and the folders to the first file: the field shows what Return takes.
    for (int i = 0; i < 4; ++i) {
        // Nothing is selected at first, so the first move lands on row 0, "..", and the fourth on
        // row 3, "Book.docx".
        panel.move(1);
    }
    EXPECT_EQ(panel.path_text(), (f.root / "Book.docx").string());
    // From row 3 a move by 10 stops at row 4, the last one, instead of running past the end or
    // wrapping round.
    panel.move(10);
    EXPECT_EQ(panel.selected(), 4u) << "the arrows stay inside the list";
    // Row 4 less 2 is row 2, "drafts". A folder's path is shown with a slash at its end, so a name
    // typed next continues it.
    panel.move(-2);
    EXPECT_EQ(panel.path_text(), (f.root / "drafts").string() + "/");
    // An empty result means the panel goes on. Here confirm() changed the folder and dropped the
    // selection, which the next two checks confirm.
    EXPECT_EQ(panel.confirm(), std::nullopt) << "Return goes into a folder";
    EXPECT_EQ(panel.folder(), f.root / "drafts");
    EXPECT_FALSE(panel.selected());

    // Typed text: a name in the folder, a path relative to it, or a missing one.
    panel.type("one.md");
    EXPECT_EQ(panel.confirm(), chosen(f.root / "drafts" / "one.md"));
    // Confirming leaves the text in the field. Two erasures turn "one.md" into "one.", and "txt"
    // then makes it "one.txt", which does not exist.
    panel.erase();
    panel.erase();
    panel.type("txt");
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.problem(), "No file or folder is named “one.txt”.");
    // Going to a folder resets the field to that folder's path, so the "one.txt" left from the
    // failed confirm is gone before more is typed.
    panel.go_to(f.root);
    panel.type("drafts/../notes.md");
    // The answer is the plain path: "drafts/.." has been folded away rather than handed on as
    // typed.
    EXPECT_EQ(panel.confirm(), chosen(f.root / "notes.md"));

    // ".." leads up.
    panel.go_to(f.root / "drafts");
    // go_to() left no selection, so one move selects "..", and confirming it goes from "drafts" to
    // its parent.
    panel.move(1);
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.folder(), f.root);
}

TEST(FilePanelModel, FoldersAskedForAreChosenWhereTheyAreShown)
{
    Folder f;
    // These options ask for folders and not for files, the reverse of the default ones that
    // files_only is given below.
    FilePanelModel panel(f.root, OpenPanelOptions{std::nullopt, false, true, false});
    panel.type("drafts");
    EXPECT_EQ(panel.confirm(), std::nullopt) << "Return goes in first";
    // The first confirm went into "drafts" and left nothing typed or selected, so this one finds
    // only the shown folder to take.
    EXPECT_EQ(panel.confirm(), chosen(f.root / "drafts")) << "then takes the folder shown";
    FilePanelModel files_only(f.root, OpenPanelOptions{});
    files_only.go_to(f.root / "drafts");
    EXPECT_EQ(files_only.confirm(), std::nullopt) << "a folder is no answer when files are asked for";
}

TEST(FilePanelModel, SavingAsksBeforeReplacing)
{
    Folder f;
    // Given a suggested name instead of open options, the model is a save panel: it has a name
    // field, and starts on it.
    FilePanelModel panel(f.root / "missing", std::optional<std::string>("Export.pdf"));
    EXPECT_EQ(panel.field(), FilePanelModel::Field::Name);
    EXPECT_EQ(panel.name_text(), "Export.pdf");
    EXPECT_NE(panel.folder(), f.root / "missing") << "a missing folder starts elsewhere";

    // Tab to the folder field, type a folder, Return goes there and back to the name.
    panel.next_field();
    EXPECT_EQ(panel.field(), FilePanelModel::Field::Path);
    // Which folder replaced the missing one is not fixed, so the field is erased until it is empty
    // rather than a known number of times.
    while (!panel.path_text().empty()) {
        panel.erase();
    }
    panel.type(f.root.string());
    // On the folder field confirm only goes there and returns to the name field. The name is kept,
    // so the next confirm saves as "Export.pdf", and asks nothing because no such file exists.
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.folder(), f.root);
    EXPECT_EQ(panel.field(), FilePanelModel::Field::Name);
    EXPECT_EQ(panel.confirm(), chosen(f.root / "Export.pdf"));

    // An existing file: the question, then no, then yes.
    for (int i = 0; i < 5; ++i) {
        // Five moves from no selection reach row 4, "notes.md", whose name takes the place of
        // "Export.pdf".
        panel.move(1);
    }
    EXPECT_EQ(panel.name_text(), "notes.md") << "a file chosen in the list names the save";
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.replacing(), f.root / "notes.md");
    // Neither answers nor drops the question: replace() is the way out of it.
    EXPECT_EQ(panel.confirm(), std::nullopt) << "Return waits for the answer to the question";
    // A refusal clears the question but keeps the name, so the next confirm asks about the same
    // file again and replace(true) can then answer.
    EXPECT_EQ(panel.replace(false), std::nullopt);
    EXPECT_FALSE(panel.replacing());
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.replace(true), chosen(f.root / "notes.md"));

    // A folder chosen in the list is gone into; names that cannot be saved say why.
    panel.go_to(f.root);
    // go_to() cleared the selection that stood on row 4, so these two moves select ".." and then
    // "Archive".
    panel.move(1);
    panel.move(1);
    EXPECT_EQ(panel.confirm(), std::nullopt);
    EXPECT_EQ(panel.folder(), f.root / "Archive");
    struct Case {
        std::string name;
        std::optional<std::string> problem;
    };
    // These run inside "Archive", the folder just entered. For "nowhere/draft.md" the folder part
    // is looked up first, so the message names the folder and not the file.
    Case const cases[] = {{"", "Type a name for the file."}, {"nowhere/draft.md", "No folder is named “nowhere”."}};
    for (auto const& c : cases) {
        // type() appends, so the name left by the case before has to be erased first. For the
        // empty case it is this loop that makes the field empty.
        while (!panel.name_text().empty()) {
            panel.erase();
        }
        panel.type(c.name);
        EXPECT_EQ(panel.confirm(), std::nullopt) << c.name;
        EXPECT_EQ(panel.problem(), c.problem) << c.name;
    }
}

TEST(FilePanelModel, TheHomeFolderShowsAsATildeAndIsTypedAsOne)
{
    Folder f;
    // HOME belongs to the whole process, so it is kept here and set again at the end. It is copied
    // into a string because setenv may invalidate what getenv returned.
    std::string const home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // With the test folder as home, its "drafts" is shown as "~/drafts/".
    setenv("HOME", f.root.c_str(), 1);
    FilePanelModel panel(f.root / "drafts", OpenPanelOptions{});
    EXPECT_EQ(panel.path_text(), "~/drafts/");
    panel.go_to("/");
    panel.type("~/notes.md");  // a path typed from its start replaces the folder shown
    EXPECT_EQ(panel.confirm(), chosen(f.root / "notes.md"));
    // The twin's path begins with all the characters of home's path but is a folder beside it.
    // Comparing text alone, without regard to where a name ends, would take it for part of home.
    fs::create_directory(f.root.string() + "-twin");
    FilePanelModel twin(fs::path(f.root.string() + "-twin"), OpenPanelOptions{});
    // The folder had to exist while the model was built, since a missing one starts elsewhere. It
    // lies outside the test folder, so that folder's destructor would not remove it.
    fs::remove(f.root.string() + "-twin");
    EXPECT_FALSE(twin.path_text().starts_with("~")) << "a folder whose name only starts like home's is no part of it";
    setenv("HOME", home.c_str(), 1);
}

TEST(FilePanelModel, ErasingTakesAWholeCharacter)
{
    Folder f;
    // In UTF-8 the "é" takes two bytes. Erasing one byte would leave half a character behind.
    FilePanelModel panel(f.root, std::optional<std::string>("Café"));
    panel.erase();
    EXPECT_EQ(panel.name_text(), "Caf");
}

// The panel in a window over the test platform, answered by keys.
struct PanelFixture : testing::PlatformWindowFixture {
    // The text system is set before any panel is shown, so that its labels and fields can be laid
    // out.
    PanelFixture()
    {
        window([](Window& w, App&) { w.set_text_system(TextSystem::create(std::make_shared<testing::FakeTextPlatform>())); });
    }
    // Sends one key and draws the frame that follows. The key must be one that Keystroke::parse
    // accepts, since the result is used unchecked. The text is what the key types; it is left out
    // for keys such as "enter" or "tab".
    void press(char const* key, std::optional<std::string> text = std::nullopt)
    {
        Keystroke keystroke = *Keystroke::parse(key);
        keystroke.key_text = std::move(text);
        platform->simulate_input(KeyDownEvent{keystroke});
        // What the key set off runs before the frame is requested, so the frame and its
        // accessibility tree show the state after the key.
        cx.run_until_parked();
        platform->simulate_request_frame();
    }
    // Presses one key for each byte, so the text has to be ASCII.
    void type(std::string const& text)
    {
        for (char c : text) {
            press(std::string(1, c).c_str(), std::string(1, c));
        }
    }
    bool shown()
    {
        return window([](Window& w, App&) { return w.prompt_shown(); });
    }
    // The focused node of the last tree sent to assistive technology.
    A11yNode const* focused_node() const
    {
        // Null when no tree was sent or when the tree's focus names no node in it. The pointer
        // leads into the stored update, so the tests ask again after each key.
        if (platform->a11y_updates.empty()) {
            return nullptr;
        }
        A11yTreeUpdate const& tree = platform->a11y_updates.back();
        auto found = std::ranges::find_if(tree.nodes, [&](auto const& entry) { return entry.first == tree.focus; });
        return found == tree.nodes.end() ? nullptr : &found->second;
    }
    std::string focused_label() const
    {
        // A placeholder instead of a null access lets a failed comparison print what was found.
        A11yNode const* node = focused_node();
        return node ? std::string(node->label.view()) : std::string("(none)");
    }
};

TEST(FilePanel, TypedIntoAndAnsweredByKeysItGoesAndGivesTheFocusBack)
{
    Folder f;
    PanelFixture p;
    // Focused before the panel opens, so that there is a focus to give back when it closes.
    FocusHandle editor = p.cx.update([](App& app) { return app.focus_handle(); });
    p.window([&](Window& w, App& app) { w.input()->focus(editor, app); });
    // Shared, because the callback keeps its own hold on the list while the panel is open.
    auto answers = std::make_shared<std::vector<Answer>>();
    p.window([&](Window& w, App& app) {
        show_file_panel(FilePanelModel(f.root, OpenPanelOptions{}), w, app, [answers](Answer a) { answers->push_back(std::move(a)); });
    });
    p.platform->simulate_request_frame();
    EXPECT_TRUE(p.shown());
    EXPECT_NE(p.window([](Window& w, App&) { return w.focused(); }), editor.id());

    // Typed after the folder's path, this makes the path of "drafts". Enter goes into it, where
    // the rows are ".." and "one.md".
    p.type("drafts");
    p.press("enter");
    p.press("down");  // ".."
    p.press("down");  // one.md
    // Going into a folder and moving the selection must not reach the callback, which is called
    // only with the final answer.
    EXPECT_TRUE(answers->empty());
    p.press("enter");
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->front(), chosen(f.root / "drafts" / "one.md"));
    EXPECT_FALSE(p.shown());
    EXPECT_EQ(p.window([](Window& w, App&) { return w.focused(); }), editor.id());
}

TEST(FilePanel, EscapeCancelsAndAssistiveTechnologyFindsEveryControl)
{
    Folder f;
    PanelFixture p;
    // Assistive technology is switched on before the panel opens, so the panel's first frame
    // already sends a tree to look through.
    p.platform->simulate_a11y_activation();
    p.cx.run_until_parked();
    auto answers = std::make_shared<std::vector<Answer>>();
    p.window([&](Window& w, App& app) {
        show_file_panel(FilePanelModel(f.root, std::optional<std::string>("Export.pdf")), w, app,
                        [answers](Answer a) { answers->push_back(std::move(a)); });
    });
    p.platform->simulate_request_frame();
    ASSERT_FALSE(p.platform->a11y_updates.empty());
    A11yTreeUpdate const& tree = p.platform->a11y_updates.back();
    // Role and label must match on the same node: "Save" labels both the dialog and its button, so
    // the label alone could not tell them apart.
    auto const has = [&](A11yRole role, std::string_view label) {
        return std::ranges::any_of(tree.nodes, [&](auto const& entry) { return entry.second.role == role && entry.second.label == label; });
    };
    EXPECT_TRUE(has(A11yRole::Dialog, "Save"));
    EXPECT_TRUE(has(A11yRole::TextInput, "Folder"));
    EXPECT_TRUE(has(A11yRole::TextInput, "Name"));
    EXPECT_TRUE(has(A11yRole::ListBoxOption, "notes.md"));
    EXPECT_TRUE(has(A11yRole::Button, "Cancel"));
    EXPECT_TRUE(has(A11yRole::Button, "Save"));

    p.press("escape");
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->front(), std::nullopt) << "cancelled: no paths";
    EXPECT_FALSE(p.shown());
    // The panel is gone by now, so a second escape must not call the callback again.
    p.press("escape");
    EXPECT_EQ(answers->size(), 1u) << "answered once";
}

// A reader finds each control focused in turn: Tab goes round them without leaving the panel,
// typed text lands in the focused field as its value, and Escape gives the focus back.
TEST(FilePanel, TabGoesRoundItsControlsTypingIsTheFieldsAndEscapeGivesTheFocusBack)
{
    Folder f;
    PanelFixture p;
    p.platform->simulate_a11y_activation();
    p.cx.run_until_parked();
    FocusHandle opener = p.cx.update([](App& app) { return app.focus_handle(); });
    p.window([&](Window& w, App& app) { w.input()->focus(opener, app); });
    auto answers = std::make_shared<std::vector<Answer>>();
    p.window([&](Window& w, App& app) {
        show_file_panel(FilePanelModel(f.root, std::optional<std::string>("Export.pdf")), w, app,
                        [answers](Answer a) { answers->push_back(std::move(a)); });
    });
    p.platform->simulate_request_frame();
    EXPECT_EQ(p.focused_label(), "Name") << "a save opens on the name";

    std::vector<std::string> round;
    // The panel has five stops, so five tabs from the name end on the name again. The list of
    // files is the stop labelled with the folder's path.
    for (int i = 0; i < 5; ++i) {
        p.press("tab");
        round.push_back(p.focused_label());
    }
    EXPECT_EQ(round, (std::vector<std::string>{f.root.string(), "Cancel", "Save", "Folder", "Name"}));
    p.press("shift-tab");
    EXPECT_EQ(p.focused_label(), "Folder") << "Shift-Tab goes back round";
    p.press("tab");

    // Typed on the list, the text goes to the name field, which takes the focus with it.
    p.press("tab");
    // An assertion, because what follows proves something only if the focus is on the list and not
    // already in the name field.
    ASSERT_EQ(p.focused_label(), f.root.string());
    p.type("x");
    ASSERT_NE(p.focused_node(), nullptr);
    EXPECT_EQ(p.focused_label(), "Name");
    EXPECT_EQ(p.focused_node()->value.view(), "Export.pdfx");
    ASSERT_TRUE(p.focused_node()->text_selection);
    // "Export.pdf" has 10 characters and the "x" makes 11, so the caret is at the end.
    EXPECT_EQ(p.focused_node()->text_selection->focus, 11u) << "the caret stands after what was typed";

    // Space on Cancel presses it; the opener has the focus again.
    p.press("tab");
    // From the name field the first tab reaches the list and the second Cancel.
    p.press("tab");
    ASSERT_EQ(p.focused_label(), "Cancel");
    // The key carries a space as its text, as a real one does. On a button it must press the
    // button and not be sent on to the name field as the "x" typed on the list was.
    p.press("space", " ");
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->front(), std::nullopt);
    EXPECT_FALSE(p.shown());
    EXPECT_EQ(p.window([](Window& w, App&) { return w.focused(); }), opener.id());
}

}  // namespace
}  // namespace vorn
