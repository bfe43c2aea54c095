#pragma once

#include <variant>

#include "document/document.h"
#include "storage/drafts.h"

// How a page that was read and parsed opens, given the draft of it kept on this computer. Every
// case that would lose a version sends the page to the recovery screen instead of the editor.
namespace workspace::writing_view::recovery {

// The saved document; `drop_draft` when the kept draft adds nothing and is to be removed.
struct Plain {
    document::Document saved;
    bool drop_draft = false;
};

// The kept draft was written on top of the revision the service still has.
struct DraftAhead {
    document::Document draft;
    document::Document saved;
};

// The kept draft was written on top of another revision: neither version may win silently.
struct Conflict {
    storage::drafts::Draft kept;
    document::Document saved;
    document::Document draft;
};

// The kept draft's content is not a document.
struct DraftUnreadable {
    storage::drafts::Draft kept;
    document::Document saved;
};

using Opening = std::variant<Plain, DraftAhead, Conflict, DraftUnreadable>;

}  // namespace workspace::writing_view::recovery
