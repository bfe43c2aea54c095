#include "testing/service/assistant/files_rules.h"

#include <gtest/gtest.h>

// The companion's commands on the writer's files and notes: each asks with the words and the path
// as the writer typed them, before any other rule reads the message.
namespace standin::assistant {
namespace {

namespace vc = api::vael::command;

TEST(FilesRules, AskWithTheWritersOwnWords)
{
    auto command = [](std::string_view message, std::optional<std::string> project = std::nullopt) {
        return files_reply(message, project).value().command.value();
    };
    EXPECT_EQ(std::get<vc::FindFiles>(command("find Chapter One").argument), vc::FindFiles{"Chapter One"});
    EXPECT_EQ(std::get<vc::FindFiles>(command("Recent").argument), vc::FindFiles{""});
    EXPECT_EQ(std::get<vc::ReadFile>(command("read ~/Documents/Chapter one.docx").argument),
              (vc::ReadFile{"~/Documents/Chapter one.docx", 0}));
    EXPECT_EQ(std::get<vc::FindNotes>(command("notes storm at sea").argument), (vc::FindNotes{"storm at sea", 3}));
    EXPECT_EQ(std::get<vc::ReadNote>(command("note x-coredata://1").argument), (vc::ReadNote{"x-coredata://1", 0}));
    EXPECT_EQ(std::get<vc::ImportFile>(command("import ~/Documents/Novel.scriv", "project-salt-road").argument),
              (vc::ImportFile{"~/Documents/Novel.scriv", "project-salt-road"}));
    EXPECT_EQ(std::get<vc::ImportFile>(command("Import /home/w/Letters.rtf").argument), (vc::ImportFile{"/home/w/Letters.rtf", std::nullopt}));
    EXPECT_EQ(std::get<vc::ImportNote>(command("import note x-1", "p").argument), (vc::ImportNote{"x-1", "p"}));
    EXPECT_EQ(std::get<vc::ReadFile>(files_reply("read on", std::nullopt, std::pair(std::string("~/Long.txt"), 32000))
                                         .value().command.value().argument),
              (vc::ReadFile{"~/Long.txt", 32000}));
    EXPECT_FALSE(files_reply("read on", std::nullopt).value().command) << "nothing left to read is said, not asked";
    // A plain import stays with the transfers' rule; undoing or reading along is no file command.
    for (auto const* other : {"import a file", "undo", "reading along", "find", "recently"}) {
        EXPECT_FALSE(files_reply(other, "p")) << other;
    }
}

}  // namespace
}  // namespace standin::assistant
