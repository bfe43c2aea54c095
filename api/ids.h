#pragma once

#include <cstdint>
#include <string>

// The ids of the service's records. Each is the service's own text, kept, hashed and compared as
// text and never checked for form; each is written as a JSON string.
namespace api::projects {
using ProjectId = std::string;
}  // namespace api::projects

namespace api::pages {
using PageId = std::string;
// The revision of a page's stored content, written as a bare JSON number.
using Revision = std::uint64_t;
}  // namespace api::pages

namespace api::scenes {
using SceneId = std::string;
}  // namespace api::scenes

namespace api::canvas {
using CardId = std::string;
}  // namespace api::canvas
