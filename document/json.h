#pragma once

#include <string>

#include "document/node.h"
#include "util/json_writer.h"

// The stored form of documents and slices: node objects whose members are written in a fixed order,
// by util's writer.
namespace document::json {

// Writes `node` as its node object into `writer`. Other records that carry a document (a recovery
// file, a restore request) embed it this way.
void write_node(util::json::Writer& writer, Node const& node);

// `node`'s object alone, compact.
std::string to_json(Node const& node);

}  // namespace document::json
