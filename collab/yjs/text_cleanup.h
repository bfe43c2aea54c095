#pragma once

#include "collab/yjs/doc.h"

namespace collab::yjs {

// Whether a change from another peer touched a text that holds formats.
bool text_needs_cleanup(Transaction& remote);
// Deletes, in `local`, the formats that `remote` left without effect.
void cleanup_formatting(Transaction& remote, Transaction& local);

}  // namespace collab::yjs
