#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/document.h"
#include "editor/commands/edit.h"

// Random pages and command runs for property tests and the fuzz target: every command, given any
// page and any selection, either refuses or hands back an edit that replays, reads back and undoes.
namespace editor::random_page {

// A source of choices: a seeded generator for tests, the fuzzer's bytes for the fuzz target.
using Source = std::function<std::uint32_t(std::uint32_t bound)>;

document::Document page(Source const& next);

// Runs one randomly chosen command on `doc` with a random selection; returns the name of the command
// and an error text when a property broke (empty when all held). The document after the command
// (or the same one when it refused) is left in `doc`.
struct Outcome {
    std::string command;
    std::string broken;
};
Outcome run_command(document::Document& doc, Source const& next);

// The properties every edit keeps: its steps replay on the original, the result reads back from
// its stored form, the inverted steps restore the original, and the selection lies in the page.
std::string check(document::Document const& original, commands::Edit const& edit);

}  // namespace editor::random_page
