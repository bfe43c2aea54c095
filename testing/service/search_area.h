#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testing/service/library_area.h"

namespace standin {

// Search over project titles and descriptions, page titles and text, and chat messages: each hit
// with a snippet whose matched stretches are counted in UTF-16 code units, and page hits with the
// anchor that finds the passage again. Matching ignores the case of ASCII letters.
class SearchArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

private:
    // The text of each page by its id, with the revision it was read at.
    std::map<std::string, std::pair<std::uint64_t, std::vector<std::string>>> lines_;
};

}  // namespace standin
