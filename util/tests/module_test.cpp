// Modules loaded from the program's own folder, and only from there.

#include "util/module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "util/tests/module/probe.h"

namespace {

// Loads shared objects by their short names and checks which ones are accepted: a good one gives
// the same table each time, one with another version or size is refused, and so is one outside the
// program's folder. The typed call asks for the table of Probe, while open is called directly
// where a wrong version or size has to be passed.
TEST(Module, LoadsTheTableOnceAndCallsIt)
{
    auto const first = util::module::table<Probe>("probe");
    ASSERT_TRUE(first) << first.error().chain_text();
    EXPECT_EQ((*first)->twice(21), 42);
    auto const again = util::module::table<Probe>("probe");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
}

TEST(Module, RefusesWhatIsNotThisBuildsModule)
{
    struct Case {
        char const* name;
        std::uint32_t version;
        std::size_t size;
        char const* said;
    };
    // The first has no file, and the second is a library without a table. The last two name the
    // good module but ask for version 4 instead of 3, or for a table one pointer larger.
    Case const cases[] = {
        {"absent", Probe::version, sizeof(Probe), "the module absent could not be loaded"},
        {"bare", Probe::version, sizeof(Probe), "is not of this build of the program"},
        {"probe", Probe::version + 1, sizeof(Probe), "is not of this build of the program"},
        {"probe", Probe::version, sizeof(Probe) + sizeof(void*), "is not of this build of the program"},
    };
    for (auto const& c : cases) {
        auto const opened = util::module::open(c.name, c.version, c.size);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_NE(opened.error().message().find(c.said), std::string::npos) << opened.error().message();
    }
}

// A module of the name in the working folder (or anywhere but beside the program) is never loaded.
TEST(Module, LooksNowhereButBesideTheProgram)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "module-test-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so the string must be writable and is
    // read only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path const folder = pattern;
    fs::path const program = fs::read_symlink("/proc/self/exe");
    // The copy is a good module under a matching file name, so the folder is the one reason left
    // to refuse it.
    fs::copy_file(fs::canonical(program.parent_path() / "liborlith_probe.so"), folder / "liborlith_stray.so");
    auto const before = fs::current_path();
    fs::current_path(folder);
    auto const opened = util::module::table<Probe>("stray");
    // The working folder belongs to the whole process, so it is put back before the temporary one
    // is removed and before the check.
    fs::current_path(before);
    fs::remove_all(folder);
    EXPECT_FALSE(opened);
}

}  // namespace
