#pragma once

#include "testing/service/library_area.h"

namespace standin {

// Document imports and exports. An upload is checked against the digest it names and converted at
// once (a file that cannot be is refused with the service's code), waits ready until it is
// started, and then moves one status on each time it is read, telling the client when to read
// again; an export moves the same way until its file can be downloaded. Word, PDF, Markdown and
// plain text go both ways (conversions/). The bytes of each upload are kept with its import, and
// tests read them back from /standin/document-imports/{id}/file, a route the service has not.
class DocumentTransfersArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

    // The largest upload accepted, as the capabilities tell it.
    std::uint64_t upload_limit = 10 * 1024 * 1024;
    // False: a started import stays at adding its pages however often it is read, as one whose
    // work on the service never ends.
    bool imports_finish = true;
};

}  // namespace standin
