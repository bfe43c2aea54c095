#pragma once

#include <cstdint>
#include <string_view>

#include "testing/service/library_area.h"

namespace standin {

// The provenance area: a project's or a page's writing record, the receipts behind it a page at a
// time, and the reports of AI text the writer took into a page. The record is computed by fixed
// rules from the library's writing history over the window from 365 days before today (UTC) to
// tomorrow:
// - a page save adds, on its UTC day, the page's word growth as typed, less the AI words reported
//   for the page since its last save; a growth of more than 50 words with nothing reported counts
//   as pasted instead;
// - every UTC minute that holds a save counts 60 active seconds;
// - every reported event is a "client_observed" receipt, its feature from its change kind, counted
//   per feature, per model and in the model coverage.
class ProvenanceArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;
};

// Applies the save rule for a page whose words went from `before` to `after` at `at` (the save's
// RFC 3339 instant): the pages area calls it with every stored save.
void record_save(Library& library, Json const& page, std::uint64_t before, std::uint64_t after, std::string_view at);

}  // namespace standin
