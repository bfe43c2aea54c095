#pragma once

#include <nlohmann/json.hpp>

#include "collab/yjs/types.h"

// The edit language that the tests speak to both our implementation and the yjs peer
// (testing/collab/ops.mjs): one JSON array per edit, paths into the fragment "page".
namespace collab::yjs::testing {

Any any_from_json(nlohmann::ordered_json const& value);
nlohmann::json json_from_any(Any const& value);

void run_op(Transaction& transaction, nlohmann::ordered_json const& op);
// Runs the edits in one transaction and returns its update.
Bytes run_ops(Doc& doc, nlohmann::ordered_json const& ops);

// The document as the peer dumps it: {"page": [...], "text": [...]}.
nlohmann::json dump(Doc& doc);

std::string b64(Bytes const& bytes);
Bytes unb64(std::string const& text);

}  // namespace collab::yjs::testing
