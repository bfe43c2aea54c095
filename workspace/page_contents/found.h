#pragma once

#include <variant>

#include "runtime/channel.h"
#include "workspace/writing_view/loading.h"

// What the read-ahead cache answers when a page is opened.
namespace workspace::page_contents {

using writing_view::loading::ReadPage;

// A kept read, taken out of the cache; `stale` when it may no longer match the service, so the
// view reads the page again after showing it.
struct Stored {
    ReadPage read;
    bool stale = false;
};

// A read is under way; it is delivered here, or the channel closes empty when the read fails or is
// abandoned.
struct Waiting {
    runtime::OneshotReceiver<ReadPage> receiver;
};

struct Missing {};

using Found = std::variant<Stored, Waiting, Missing>;

}  // namespace workspace::page_contents
