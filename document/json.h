#pragma once

#include <string>

#include "document/json_writer.h"
#include "document/node.h"

// The stored form of documents and slices: node objects whose members are written in a fixed order.
namespace document::json {

// Writes `node` as its node object into `writer`, compact or indented as the writer formats. Other
// records that carry a document (a recovery file, a restore request) embed it this way.
void write_node(Writer& writer, Node const& node);

}  // namespace document::json
