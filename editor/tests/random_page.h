#pragma once

#include <cstddef>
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

// The fuzzer's bytes as choices, two bytes a choice; once they run out every choice is 0.
class FuzzBytes {
public:
    FuzzBytes(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}

    std::uint32_t operator()(std::uint32_t bound)
    {
        if (bound == 0) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 2 && at_ < size_; ++i) {
            value = (value << 8) | data_[at_++];
        }
        return value % bound;
    }

    bool left() const { return at_ < size_; }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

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
