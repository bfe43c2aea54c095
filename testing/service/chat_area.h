#pragma once

#include "testing/service/library_area.h"

namespace standin {

// The chat area: a project's chat sessions with their stored messages and files (listed, opened,
// created with seed messages, renamed and archived), and the writer's decisions on the proposals
// the assistant's answers made: a project-wide replacement carried out over the stored pages, a
// card made or changed on the canvas, a dismissal of either kind. A decision answers a repeated
// idempotency key as it answered the first time, and is kept in its chat as a message carrying the
// resolution record. (Accepting an edit of one page is a page save with its proof: the pages area.)
class ChatArea : public LibraryArea {
public:
    using LibraryArea::LibraryArea;
    void install(Service& service) override;

private:
    void install_sessions(Service& service);
    void install_decisions(Service& service);
};

}  // namespace standin
