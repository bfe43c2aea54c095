// The spell checker service over real dictionaries.

#include "spelling/spelling.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> words_at(std::string_view text, std::vector<spelling::Range> const& ranges)
{
    std::vector<std::string> words;
    for (auto const& range : ranges) {
        words.emplace_back(text.substr(range.start, range.end - range.start));
    }
    return words;
}

// Gives each test its own folder for the personal word list, so that a word learnt in one test is
// not known in another. The fixture shares its name with the service class, which the tests
// therefore write as spelling::Spelling.
class Spelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id separates test processes running at the same time, and the test's name
        // separates the tests within one.
        folder_ = std::filesystem::temp_directory_path() /
                  ("orlith-spelling-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is cleared but not created. A test that puts files in it creates it first.
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    spelling::Options options() const
    {
        spelling::Options options;
        options.personal_words = folder_ / "spelling" / "words";
        return options;
    }

    std::filesystem::path folder_;
};

TEST_F(Spelling, MisspellingsAreByteRangesOfTheTextThatWasSent)
{
    auto const checker = spelling::Spelling::start(options());
    ASSERT_TRUE(checker) << checker.error().message();

    // Characters of several bytes stand before most of the wrong words. An emoji is two UTF-16
    // units but four bytes, so offsets left in UTF-16 units would cut the later words in the wrong
    // place.
    std::string_view const text = "I wrte a 😀 note at the café, a naïve sentance 🦊🦊 abuot résumés.";
    auto const wrong = checker->misspellings(text);
    ASSERT_TRUE(wrong);
    // The en_US list spells these words without their accents, so they count as misspelled too.
    EXPECT_EQ(words_at(text, *wrong),
              (std::vector<std::string>{"wrte", "café", "naïve", "sentance", "abuot", "résumés"}));
    // "I" and the space take bytes 0 and 1, and "wrte" takes 2 to 5, so the exclusive end is 6.
    EXPECT_EQ((*wrong)[0], (spelling::Range{2, 6}));

    // Numbers, apostrophes and line breaks are no misspellings.
    EXPECT_EQ(checker->misspellings("In 1999 she didn't\nknow; it’s 42.")->size(), 0u);
    EXPECT_EQ(checker->misspellings("")->size(), 0u);
}

TEST_F(Spelling, SuggestionsComeInTheCheckersOrder)
{
    auto const checker = spelling::Spelling::start(options());
    ASSERT_TRUE(checker);
    auto const guesses = checker->suggestions("sentance");
    ASSERT_TRUE(guesses);
    ASSERT_FALSE(guesses->empty());
    EXPECT_EQ(guesses->front(), "sentence");
    // Having no suggestion is an answer with an empty list, not an error.
    EXPECT_EQ(checker->suggestions("qxzqxzqxzqxzqxzqxz")->size(), 0u);
}

TEST_F(Spelling, LearntWordsAreKeptInThePersonalListForTheNextRun)
{
    {
        auto const checker = spelling::Spelling::start(options());
        ASSERT_TRUE(checker);
        EXPECT_EQ(checker->misspellings("Vaelish runes")->size(), 1u);
        // The reply is set only after the checker's learn has returned, so the next request
        // already finds the word known.
        ASSERT_TRUE(checker->learn("Vaelish"));
        EXPECT_EQ(checker->misspellings("Vaelish runes")->size(), 0u);
        // A word with a line break is known for this run but never written as two words.
        ASSERT_TRUE(checker->learn("two\nwords"));
    }
    // The file is read without waiting for the first service's thread to end, which relies on the
    // word being written before learn is answered.
    std::ifstream file(*options().personal_words);
    std::string const kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "Vaelish\n");

    // A new service has its own checker, so it can know the word only from the file.
    auto const next_run = spelling::Spelling::start(options());
    ASSERT_TRUE(next_run);
    EXPECT_EQ(next_run->misspellings("Vaelish runes")->size(), 0u);
}

// The search for the files happens inside start, before any thread exists, which is why the reason
// reaches the caller directly instead of the log.
TEST_F(Spelling, NoDictionaryMeansUnavailableWithTheReason)
{
    auto options = this->options();
    options.language = "xx_XX";
    options.dictionary_folders = {folder_};
    auto const checker = spelling::Spelling::start(options);
    ASSERT_FALSE(checker);
    EXPECT_EQ(checker.error().kind, spelling::Unavailable::Kind::CheckerFailed);
    EXPECT_EQ(checker.error().message(),
              "the platform's spell checker could not start: no xx_XX dictionary was found in " + folder_.string());
    EXPECT_EQ(spelling::message(spelling::SpellingError::Stopped), "the spell checker stopped");
    // A thread that fails to start is not provoked here, so its message is checked on a value
    // built by hand.
    EXPECT_EQ((spelling::Unavailable{spelling::Unavailable::Kind::Thread, {}}.message()),
              "the spell checker's thread could not start");
}

// The dictionary is read on the service's thread after the start has returned: one that is found
// but cannot be used tells every request, those already waiting and those sent later, that the
// service stopped, rather than leaving them waiting or answering that nothing is misspelt.
TEST_F(Spelling, ADictionaryThatCannotBeReadStopsTheServiceForEveryRequest)
{
    std::filesystem::create_directories(folder_);
    // The encoding is what makes the load fail. Both files exist, so start still succeeds.
    std::ofstream(folder_ / "xx_XX.aff") << "SET ISO8859-1\n";
    std::ofstream(folder_ / "xx_XX.dic") << "1\nharbour\n";
    auto options = this->options();
    options.language = "xx_XX";
    options.dictionary_folders = {folder_};
    auto const checker = spelling::Spelling::start(options);
    ASSERT_TRUE(checker) << "its files are there: the start cannot tell yet";

    std::vector<std::thread> waiting;
    // Sized before the threads start, so each writes its own element and the vector never
    // reallocates. A slot left empty would fail the comparison below.
    std::vector<std::optional<spelling::SpellingError>> errors(4);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread holds
        // its own copy of the handle, and all copies share one queue.
        waiting.emplace_back([&, i, copy = *checker] {
            auto const wrong = copy.misspellings("teh harbour");
            errors[i] = wrong ? std::nullopt : std::optional(wrong.error());
        });
    }
    for (auto& thread : waiting) {
        thread.join();
    }
    for (auto const& error : errors) {
        EXPECT_EQ(error, spelling::SpellingError::Stopped);
    }
    // The queue is marked closed before the waiting requests are dropped, so by now these are
    // refused when sent instead of being queued.
    EXPECT_EQ(checker->suggestions("teh").error(), spelling::SpellingError::Stopped);
    EXPECT_EQ(checker->learn("Vaelish").error(), spelling::SpellingError::Stopped);
}

// Sends 32 requests, each text eight times, and expects the count that belongs to the sender's own
// text. Request 6 sends text 6 % 4 = 2, "recieve it", and must get 1. A repeated misspelling
// counts each time, so the last text gives 2.
TEST_F(Spelling, RequestsFromManyThreadsAreEachAnsweredToTheirSender)
{
    auto const checker = spelling::Spelling::start(options());
    ASSERT_TRUE(checker);
    std::vector<std::string> const texts = {"teh", "a fine day", "recieve it", "wierd and wierd"};
    std::vector<std::size_t> counts(texts.size() * 8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        threads.emplace_back([&, i, copy = *checker] { counts[i] = copy.misspellings(texts[i % texts.size()])->size(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], std::vector<std::size_t>({1, 0, 1, 2})[i % texts.size()]);
    }
}

// Linux lists each thread of the process as a folder under /proc/self/task, with its name in
// "comm". If a thread ends between the listing and the read, the line stays empty and is not
// counted.
std::size_t threads_named(std::string_view name)
{
    std::size_t count = 0;
    for (auto const& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        std::getline(comm, line);
        count += line == name ? 1 : 0;
    }
    return count;
}

// Threads end on their own time: waits (a bounded while) until `count` threads have the name.
std::size_t wait_for_threads(std::string_view name, std::size_t count)
{
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (threads_named(name) != count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Counts once more, so that after a timeout the caller's expectation reports the number
    // actually found.
    return threads_named(name);
}

TEST_F(Spelling, TheThreadEndsWhenTheLastHandleGoes)
{
    // The service threads are detached and cannot be joined, so one from an earlier test may still
    // be ending and would upset the count below.
    ASSERT_EQ(wait_for_threads("spelling", 0), 0u);  // services of earlier tests have ended
    std::optional<spelling::Spelling> first;
    {
        auto started = spelling::Spelling::start(options());
        ASSERT_TRUE(started);
        // This copies the handle, so the channel stays open when `started` goes at the end of the
        // block.
        first = *started;
    }
    // No wait is needed, because start names the thread before it returns.
    EXPECT_EQ(threads_named("spelling"), 1u);
    ASSERT_TRUE(first->learn("Orlith"));  // the copy that is left still reaches the thread
    // Dropping the last handle closes the queue, which wakes the thread from its wait for a
    // request and lets it finish.
    first.reset();
    EXPECT_EQ(wait_for_threads("spelling", 0), 0u);
}

}  // namespace
