#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/service/service.h"

// The story notes the companion keeps on its own while it follows a writer, per account: who is
// who and which threads are still open, each tied to a project and often a page. The realtime
// "vael2_memory" request lists them ("list"), forgets one ("forget") and clears a project's or
// every project's ("clear"). The demo account starts with a dozen over two projects and several
// days before the stand-in started; the notes the writer asked to keep are MemoriesArea's.
namespace standin {

class StoryNotesArea : public Area {
public:
    using Json = nlohmann::ordered_json;

    void install(Service& service) override;

    // The "vael2_memory" answer's fields for the request object, for the account `account`.
    Json answer(std::string const& account, Json const& request);

    // The demo's notes for `account`, dated back from `now`; and its asked notes in `service`.
    void seed_demo(std::string const& account, std::chrono::system_clock::time_point now);

    // By account e-mail, in the order the list gives them; change them under the service's lock,
    // which the realtime answers hold too.
    std::map<std::string, std::vector<Json>> notes;
};

// Seeds the demo's story notes and its asked notes (two kept for the writer), dated from now.
void seed_demo_memories(Service& service);

}  // namespace standin
