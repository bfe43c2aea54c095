// The writing view in a real window on an X server of the test's own, over the stand-in, driven
// through XTEST as the writer would: typed text reaches the service with the revision it rests on,
// the title is renamed by a click and typing, and Control-F and Control-G find in the page. Then the
// program itself, run as its own process, is killed mid-edit while the service is down and started
// again: every typed character comes back from the draft kept on this computer and is saved.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <nlohmann/json.hpp>

#include "editor/editor.h"
#include "editor/find.h"
#include "examples/tests/x11/xtest_driver.h"
#include "examples/writing_page/host.h"
#include "storage/tests/temp_folder.h"
#include "collab/page/shared_page.h"
#include "collab/yjs/doc.h"
#include "collab/yjs/json.h"
#include "testing/service/collab_room.h"
#include "testing/paths/checkout_path.h"
#include "testing/service/pages_area.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace writing_page {
namespace {

using namespace std::chrono_literals;
using examples::testing::middle;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using workspace::writing_view::WritingView;
namespace keysym = examples::testing::keysym;

// The doubled braces are fmt's escape for single ones. The text goes into the JSON as it is, so it
// must hold no quotes, backslashes or line breaks.
std::string page_text(std::string_view text)
{
    return fmt::format(R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})",
                       text);
}

// Gives each test one page with known stored content, and reads back what the service holds for
// it, so that a test can compare typed text with saved text.
class WritingPageX11 : public workspace::testing::SignedInTest {
protected:
    void SetUp() override
    {
        // Comes first, because the lines below use the service held by the base fixture.
        SignedInTest::SetUp();
        auto lock = service->lock();
        auto& library = pages().library();
        auto const& first = library.pages.front();
        page = api::pages::Page{first["id"], first["project_id"], 0, first["title"], 0, {}};
        // The 3 is the revision a first save has to name; the typing test checks for it in the
        // request.
        library.contents[page.id] = standin::StoredContent{page_text("Salt and tide."), 3};
    }

    standin::PagesArea& pages() { return service->area<standin::PagesArea>(); }
    // Takes the lock itself and returns a copy, which stays valid once the lock is released. None
    // means that the service has no content for the page.
    std::optional<standin::StoredContent> stored()
    {
        auto lock = service->lock();
        auto const& contents = pages().library().contents;
        auto found = contents.find(page.id);
        return found == contents.end() ? std::nullopt : std::optional(found->second);
    }
    // Missing or unreadable content gives an empty string, so a comparison with the expected text
    // simply fails and a waiting test tries again.
    std::string saved_text()
    {
        auto content = stored();
        if (!content) {
            return {};
        }
        auto document = document::Document::from_page_content(content->text);
        if (!document) {
            return {};
        }
        // The page's one paragraph, without the line breaks that bound it.
        auto text = document->input_text(0, document->content_size()).value_or("");
        // For "\nSalt and tide.\n" the first kept index is 1 and the last is 14, which gives 14
        // characters. Text made only of line breaks has no first index and gives an empty string.
        auto const first = text.find_first_not_of('\n');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of('\n') - first + 1);
    }

    // Lower-case letters and spaces, whose keysyms are their code points and need no Shift.
    static void type(XTestInput& input, std::string_view text)
    {
        for (char c : text) {
            // The step through unsigned char keeps a negative char from being widened into a huge
            // keysym.
            input.tap(input.keycode_of(static_cast<std::uint32_t>(static_cast<unsigned char>(c))));
        }
    }

    api::pages::Page page;
    // Holds the store files. Two runs of the program given the same file name here share their
    // drafts; different names keep writers apart.
    storage::testing::TempFolder folder;
};

// Filled in while the window is driven and checked after the run has ended. The defaults are all
// failing values, so a drive that stops early cannot pass the checks.
struct Seen {
    bool opened = false;
    std::optional<std::uint64_t> expected_revision;
    bool typed_saved = false;
    bool renamed = false;
    std::size_t matches = 0;
    std::optional<std::size_t> after_next;
};

TEST_F(WritingPageX11, TypingSavesRenamingByClickAndFindingWithTheKeys)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto store = storage::Store::open(folder / "orlith.sqlite").value();
    workspace::local::PageBackup backup(workspace::local::LocalStore::open(store), "user_1", page.id, page.project_id);
    Seen seen;
    auto connection = connect();
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
        app.set_global(api::GlobalRuntime{*runtime});
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(900), vorn::px(640)}}, page, connection, backup);
        if (!opened) {
            ADD_FAILURE() << opened.error().chain_text();
            // Nothing is left to drive without a window; the failure recorded above carries the
            // reason.
            return std::nullopt;
        }
        // The opened window and the input are copied in, because the coroutine runs after this
        // callback has returned. What it uses by reference belongs to the test body, which waits
        // for the run to end.
        return [&, opened = *opened, input](vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            auto view = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.view), app); }); };
            auto until = [&](std::function<bool()> f) { return wait_until(cx, std::move(f), 8s, 30ms); };
            auto target = [&](std::string_view id) -> std::optional<vorn::Bounds<vorn::Pixels>> {
                std::optional<vorn::Bounds<vorn::Pixels>> found;
                (void)cx.update([&](vorn::App& app) {
                    (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App& app) {
                        // The search does not stop at a match, so if several drawn targets share
                        // the id, the last one listed wins. None means that no such target is on
                        // screen.
                        for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(w, app)) {
                            if (drawn.id == id) {
                                found = drawn.bounds;
                            }
                        }
                    });
                });
                return found;
            };
            // Control must be released again, or the letters typed afterwards would arrive as
            // shortcuts.
            auto ctrl = [&](std::uint32_t key) {
                input.key(input.keycode_of(keysym::control), true);
                input.tap(input.keycode_of(key));
                input.key(input.keycode_of(keysym::control), false);
            };

            // A draft exists only once the page is open for writing, so keys sent earlier could be
            // lost.
            seen.opened = co_await until([&] { return view([](WritingView const& v, vorn::App&) { return v.draft() != nullptr; }).value_or(false); });
            if (!seen.opened) {
                co_return;
            }
            co_await cx.background_executor().timer(300ms);
            // End moves the caret behind the seeded sentence, so the typed words are appended to
            // it.
            input.tap(input.keycode_of(keysym::end));
            type(input, " more");
            seen.typed_saved = co_await until([&] { return saved_text() == "Salt and tide. more"; });
            // The first save is the one that rests on the seeded revision. Later saves may name
            // newer ones, so only the front request is read.
            auto const puts = service->requests_to("PUT", "/api/v1/pages/" + page.id + "/content");
            if (!puts.empty()) {
                seen.expected_revision = nlohmann::json::parse(puts.front().body)["expected_revision"].get<std::uint64_t>();
            }

            auto const title = target("editor.page-title");
            if (title) {
                input.move_to(middle(*title));
                input.click(1);
                co_await cx.background_executor().timer(200ms);
                type(input, "harbour");
                input.tap(input.keycode_of(keysym::enter));
                seen.renamed = co_await until([&] {
                    // The lock is taken anew for each try and released between tries, which leaves
                    // the service free to store the new title.
                    auto lock = service->lock();
                    for (auto const& listed : pages().library().pages) {
                        if (listed["id"] == page.id) {
                            return listed["title"] == "harbour";
                        }
                    }
                    return false;
                });
            }

            ctrl('f');
            co_await cx.background_executor().timer(200ms);
            type(input, "t");
            // No draft, no search under way and an App that can no longer be reached all come out
            // as nullopt, so the waits below need only one test.
            auto matches = [&] {
                return view([](WritingView const& v, vorn::App& app) -> std::optional<editor::find::Matches> {
                           return v.draft() ? app.read_entity(v.draft()->editor).find_matches() : std::nullopt;
                       })
                    .value_or(std::nullopt);
            };
            // Waits for the query itself, so that the count belongs to this search. The two
            // matches are the "t" of "Salt" and the "t" of "tide".
            if (co_await until([&] { return matches() && matches()->query == "t"; })) {
                seen.matches = matches()->matches.size();
                // Remembered before the key is sent, since the wait below looks for a change.
                // Matches count from zero, so the step goes from 0 to 1.
                auto const before = matches()->current;
                ctrl('g');
                if (co_await until([&] { return matches() && matches()->current != before; })) {
                    seen.after_next = matches()->current;
                }
            }
        };
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.typed_saved) << "the stand-in holds the typed text";
    EXPECT_EQ(seen.expected_revision, 3U) << "saved over the revision it was read at";
    EXPECT_TRUE(seen.renamed) << "a click on the title, typing and Enter renamed the page";
    EXPECT_EQ(seen.matches, 2U) << "\"t\" in \"Salt and tide. more\"";
    EXPECT_EQ(seen.after_next, 1U) << "Control-G steps to the next match";
}

// The program as a process of its own, its lines read as they come.
class Program {
public:
    // Starts the program with its standard output going into a pipe that this object reads. If the
    // pipe cannot be made, both members stay at -1: every wait then returns false and the
    // destructor has nothing to do.
    Program(std::vector<std::string> args, std::string const& display)
    {
        std::array<int, 2> out{};
        if (pipe(out.data()) != 0) {
            return;
        }
        // Made before the fork: the child only calls what is safe between fork and exec.
        std::string program = test_paths::checkout_path(WRITING_PAGE_PROGRAM).string();
        // These pointers lead into the strings of program and args, which must stay unchanged
        // until the exec. The list ends with a null pointer, as execve requires.
        std::vector<char*> argv;
        argv.push_back(program.data());
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::string display_variable = "DISPLAY=" + display;
        std::vector<char*> env;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            // The inherited DISPLAY is left out, because with two entries of that name the program
            // might pick the wrong server.
            if (std::string_view(*variable).starts_with("DISPLAY=")) {
                continue;
            }
            env.push_back(*variable);
        }
        env.push_back(display_variable.data());
        env.push_back(nullptr);
        // If the fork fails, pid_ is -1 and the parent's path still runs: the pipe then has no
        // writer, so the first wait reads its end and returns false.
        pid_ = fork();
        if (pid_ == 0) {
            // Standard output now refers to the pipe, so both original descriptors can be closed
            // in the child.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execve(program.c_str(), argv.data(), env.data());
            // Reached only when the exec failed. _exit skips the exit handlers and the buffered
            // output the child copied from the test process.
            _exit(127);
        }
        // The parent has to give up its write end, or a read would never report the end of output
        // after the program has died.
        close(out[1]);
        out_ = out[0];
    }
    // A copy would kill the same process and close the same descriptor a second time.
    Program(Program const&) = delete;
    Program& operator=(Program const&) = delete;
    ~Program()
    {
        // A test that stops at a failed assertion still leaves no process running.
        kill();
        if (out_ >= 0) {
            close(out_);
        }
    }

    // Waits for a line that says the header shows `status`; lines before it are passed over.
    bool shows(std::string_view status, std::chrono::seconds limit = 30s) { return says(fmt::format("status: {}", status), limit); }
    // Waits for the page's text, as a live page's program prints it.
    bool reads(std::string_view text, std::chrono::seconds limit = 30s) { return says(fmt::format("text: {}", text), limit); }

    // Reads on until a whole line equals the wanted one. Lines passed over are used up and cannot
    // be found by a later call, so waits must be made in the order in which the lines are printed.
    // The limit covers the whole call, not each read.
    bool says(std::string const& wanted, std::chrono::seconds limit)
    {
        auto const until = std::chrono::steady_clock::now() + limit;
        while (out_ >= 0) {
            // Complete lines already held are checked before waiting for more. If "status: Sav"
            // arrives first and "ing\nstatus: Saved\n" next, the first piece waits in pending_,
            // then "status: Saving" is passed over and "status: Saved" matches.
            for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
                std::string const line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (line == wanted) {
                    return true;
                }
            }
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            // The time left is checked first, because poll takes a negative timeout as waiting
            // without end.
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            std::array<char, 512> buffer{};
            auto const read = ::read(out_, buffer.data(), buffer.size());
            // Zero means that the program has closed its output, usually by ending, so no further
            // line can come.
            if (read <= 0) {
                return false;
            }
            pending_.append(buffer.data(), static_cast<std::size_t>(read));
        }
        return false;
    }
    // The page is open for writing: its first status line has come.
    bool opened() { return shows(""); }
    // SIGKILL cannot be caught, so the program gets no chance to save on its way out. The wait
    // makes sure it is gone before a test starts the next one, and the reset to -1 makes a second
    // call, such as the destructor's, do nothing.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    // Output that has been read but not yet used up as lines; it is kept from one wait to the
    // next.
    std::string pending_;
};

TEST_F(WritingPageX11, KilledMidEditWhileTheServiceIsDownItLosesNothing)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    XTestInput input(server.connection());
    // Both runs get the same arguments. The shared store file is what carries the unsaved words
    // from the killed run to the next.
    auto const args = [&] {
        return std::vector<std::string>{"--api", service->https_base(), "--identity", service->https_origin(), "--key",
                                        area().web_key, "--email", "writer@example.com", "--password", "correct horse 1",
                                        "--store", (folder / "orlith.sqlite").string(), "--project", page.project_id, "--page",
                                        page.id, "--title", page.title};
    };

    {
        Program program(args(), server.display());
        // This matches a "status: " line with nothing after it, which is what an open page with no
        // status to show prints.
        ASSERT_TRUE(program.opened());
        // The window maps and takes the keyboard after the page has opened in it.
        std::this_thread::sleep_for(500ms);
        input.tap(input.keycode_of(keysym::end));
        type(input, " one");
        ASSERT_TRUE(program.shows("Saved")) << "the first words are saved";
        ASSERT_EQ(saved_text(), "Salt and tide. one");

        // The service goes away during the next save, the one these words start: its connection
        // drops once the request has arrived.
        service->script("PUT", "/api/v1/pages/" + page.id + "/content", standin::Script::drop());
        type(input, " two");
        // Waiting for the failure before the kill makes sure that the save was really tried and
        // lost, not merely still to come.
        ASSERT_TRUE(program.shows("Save failed"));
        program.kill();
    }
    EXPECT_EQ(saved_text(), "Salt and tide. one") << "the service never saw the second words";

    Program again(args(), server.display());
    ASSERT_TRUE(again.opened());
    // No key is pressed in this run, so the save can only come from the draft found in the store.
    ASSERT_TRUE(again.shows("Saved")) << "the kept draft is saved on top of the revision it rests on";
    EXPECT_EQ(saved_text(), "Salt and tide. one two") << "every typed character is back and saved";
}

// Gives the keyboard to the window at `at`, as a window manager would on a click.
void focus_window_at(xcb_connection_t* connection, vorn::Point<vorn::Pixels> at)
{
    xcb_window_t const root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Translating a point from the root to the root leaves it unchanged, but the reply also names
    // the root's child at that point, which is the window to focus.
    auto const cookie = xcb_translate_coordinates(connection, root, root, static_cast<std::int16_t>(at.x.value),
                                                  static_cast<std::int16_t>(at.y.value));
    if (auto* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr)) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, reply->child, XCB_CURRENT_TIME);
        // xcb only queues the request; the flush sends it now, before the test types.
        xcb_flush(connection);
        // xcb hands the reply over as allocated memory that the caller must free.
        std::free(reply);
    }
}

TEST_F(WritingPageX11, TwoWritersTypingIntoOneLivePageConvergeWithTheRoom)
{
    auto& rooms = service->area<standin::CollabRoomArea>();
    auto const key = standin::CollabRoomArea::page_key(page.id);
    {
        // The block ends the lock before the room is filled and the programs begin to talk to the
        // service.
        auto lock = service->lock();
        pages().library().contents[page.id].live = true;
    }
    // The room holds the page as the service made it live.
    collab::page::SharedPage made(77);
    made.doc().transact([&](collab::yjs::Transaction& transaction) {
        auto blocks = collab::yjs::parse_json(R"([{"type":"paragraph","content":[{"type":"text","text":"Salt and tide."}]}])").value();
        collab::page::insert_nodes(transaction, made.fragment(), 0, *blocks.array());
    });
    rooms.put(key, made.doc().encode_state_as_update(), 1);
    // Loads the room's state into a fresh document and reads its text. An update that does not
    // apply, or any number of lines other than one, gives an empty string, so a doubled or split
    // paragraph cannot pass as converged.
    auto room_text = [&] {
        collab::page::SharedPage read(78);
        if (!read.doc().apply_update(rooms.state(key))) {
            return std::string();
        }
        auto const blocks = collab::page::read_fragment(read.fragment());
        auto lines = standin::document_lines(standin::page_content(standin::Json::parse(collab::yjs::Any(collab::yjs::AnyArray(blocks)).to_json())));
        return lines && lines->size() == 1 ? lines->front() : std::string();
    };
    // Blocks this thread between tries, which does no harm here because the windows belong to
    // other processes.
    auto until = [](std::function<bool()> const& done) {
        auto const give_up = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    };

    vorn_linux::testing::PrivateXServer server("1900x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    XTestInput input(server.connection());
    auto const collab_address = fmt::format("ws://{}{}", service->http_origin().substr(7), standin::CollabRoomArea::path);
    // Each writer gets a store of its own, so words can pass between them only through the
    // service. The windows are 900 wide: one covers 0 to 900, the other 950 to 1850, and both fit
    // the 1900 wide screen without overlapping.
    auto const args = [&](std::string const& store, int left) {
        return std::vector<std::string>{"--api", service->https_base(), "--identity", service->https_origin(), "--key",
                                        area().web_key, "--email", "writer@example.com", "--password", "correct horse 1",
                                        "--store", (folder / store).string(), "--project", page.project_id, "--page",
                                        page.id, "--title", page.title, "--collab", collab_address, "--left", std::to_string(left)};
    };

    Program first(args("first.sqlite", 0), server.display());
    // Seeing the room's text first shows that the page has joined, so the typing below goes into
    // the shared document.
    ASSERT_TRUE(first.reads("Salt and tide."));
    std::this_thread::sleep_for(500ms);
    input.tap(input.keycode_of(keysym::end));
    type(input, " one");
    ASSERT_TRUE(until([&] { return room_text() == "Salt and tide. one"; })) << room_text();

    // The second writer opens the page as the room saved it and takes the keyboard.
    Program second(args("second.sqlite", 950), server.display());
    ASSERT_TRUE(second.reads("Salt and tide. one"));
    std::this_thread::sleep_for(500ms);
    input.tap(input.keycode_of(keysym::end));
    type(input, " two");
    ASSERT_TRUE(until([&] { return room_text() == "Salt and tide. one two"; })) << room_text();
    // The text may grow letter by letter on the first writer's side; the lines in between are
    // passed over.
    EXPECT_TRUE(first.reads("Salt and tide. one two")) << "the first writer sees the second's words";

    // The second window still has the keyboard, and XTEST keys go to whichever window has it. The
    // point 450, 300 lies inside the first window.
    focus_window_at(server.connection(), {vorn::px(450), vorn::px(300)});
    std::this_thread::sleep_for(300ms);
    input.tap(input.keycode_of(keysym::end));
    type(input, " three");
    ASSERT_TRUE(until([&] { return room_text() == "Salt and tide. one two three"; })) << room_text();
    EXPECT_TRUE(second.reads("Salt and tide. one two three")) << "the second writer sees the first's words";
    // The earlier wait on this program used up its lines as far as "one two", so this Saved was
    // printed after that text.
    EXPECT_TRUE(first.shows("Saved")) << "the room's save point reaches the header";
    EXPECT_EQ(saved_text(), "Salt and tide. one two three") << "the room saved into the page";
    // The words reached the stored page through the room alone, without a single whole-page save
    // from either writer.
    EXPECT_TRUE(service->requests_to("PUT", "/api/v1/pages/" + page.id + "/content").empty()) << "a live page never saves whole";
}

}  // namespace
}  // namespace writing_page
