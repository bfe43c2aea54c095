// The stand-in's image host.

#include "testing/service/image_host_area.h"

namespace standin {

void ImageHostArea::install(Service& service)
{
    service.route("GET", std::string(images_path) + "{}", [this](Exchange const& exchange) {
        auto const found = images.find(exchange.params.at(0));
        if (found == images.end()) {
            return Reply::empty(404);
        }
        auto const type = content_types.find(found->first);
        return Reply{200, found->second, {{"Content-Type", type != content_types.end() ? type->second : "image/png"}}};
    });
}

}  // namespace standin
