#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/vael/memory.h"
#include "testing/service/service.h"

// The companion's memory notes as the service keeps them: each with its revision and the project
// it holds in (none: every project). A correction or a removal that names a revision other than the
// note's is refused with 409, as when the note changed elsewhere. Notes go out through the client's
// own writer; tests script refusals, 5xx, drops and bodies through `Service::script`.
namespace standin {

class MemoriesArea : public Area {
public:
    void install(Service& service) override;

    // A note at revision 1, kept after the others; change notes under `service.lock()`.
    api::vael::memory::Memory& add(std::string id, std::string content, std::optional<std::string> project);

    std::vector<api::vael::memory::Memory> notes;
    // Notes as JSON objects no client can read (a bad "updated_at", say), listed after the others.
    std::vector<std::string> unreadable;

private:
    // Every change moves the notes' clock on by a second, so that a saved note shows it changed.
    util::DateTime next_time();
    std::int64_t changes_ = 0;
};

}  // namespace standin
