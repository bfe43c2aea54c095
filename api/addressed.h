#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "api/client.h"

namespace api {

// A request to the endpoint of these segments. Ids become its segments, and one that `endpoint`
// would skip or leave empty ("", "." or "..") would send the request to the path above it
// (deleting page ".." would name the page list): such a request fails unsent, as one that could
// not be built. Every call that puts an id into its path builds its request here.
Request addressed(Client const& client, Method method, std::span<std::string_view const> segments);
inline Request addressed(Client const& client, Method method, std::initializer_list<std::string_view> segments)
{
    return addressed(client, method, std::span<std::string_view const>(segments.begin(), segments.size()));
}

}  // namespace api
