// A request to the endpoint of these path segments, refusing an id that cannot stand as one.

#include "api/addressed.h"

#include <fmt/format.h>

#include "api/url.h"

namespace api {

Request addressed(Client const& client, Method method, std::span<std::string_view const> segments)
{
    Request request(method, client.endpoint(segments));
    for (std::string_view segment : segments) {
        if (!usable_segment(segment)) {
            request.fail(fmt::format("the id \"{}\" cannot stand as a path segment", segment));
        }
    }
    return request;
}

}  // namespace api
