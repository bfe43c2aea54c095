#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testing/service/assistant/page_reading.h"

// The proposals the assistant makes, in the service's JSON form. Each is built from what the
// library holds now, so the writer's client can check it against the page it has open.
namespace standin::assistant {

// A rewrite of `sentence` into `proposed`: the range and original text from the page as read, the
// page's stored revision, and a hash of the proposal, all a proof needs.
Json edit_proposal(std::string id, PageReading const& page, Sentence const& sentence, std::string proposed);

// A replacement of `find` by `replace` across the project, its occurrences counted in the project's
// pages; none when `find` occurs nowhere.
std::optional<Json> replace_proposal(std::string id, Library& library, std::string_view project_id, std::string const& find,
                                     std::string const& replace);

// A card for `name`: its facts quote the page's sentences that name it (the first sentence when
// none does); an update of the canvas card with that title when there is one.
Json card_proposal(std::string id, Library& library, std::string_view project_id, PageReading const& page,
                   std::string const& name);

}  // namespace standin::assistant
