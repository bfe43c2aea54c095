#pragma once

#include "testing/service/library_area.h"

namespace standin {

// Document imports and exports. An upload is checked against the digest it names, waits ready
// until it is started, and then moves one status on each time it is read, telling the client when
// to read again; an export moves the same way until its file can be downloaded. Markdown and plain
// text go both ways.
class DocumentTransfersArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

    // The largest upload accepted, as the capabilities tell it.
    std::uint64_t upload_limit = 10 * 1024 * 1024;
};

}  // namespace standin
