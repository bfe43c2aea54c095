#pragma once

#include <cstdint>
#include <string>

// What reading along sees of the writer's place in the followed page.
namespace workspace::vael::follow::watcher {

// The top-level block holding the caret, with the page it belongs to.
struct WriterBlock {
    std::string project_id;
    std::string page_id;
    std::string text;
    std::uint64_t index = 0;  // among the document's top-level blocks, from 0
    std::uint64_t count = 0;  // top-level blocks in the document
    bool operator==(WriterBlock const&) const = default;
};

}  // namespace workspace::vael::follow::watcher
