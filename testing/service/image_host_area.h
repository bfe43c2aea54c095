#pragma once

#include <map>
#include <string>

#include "testing/service/service.h"

namespace standin {

// A host of pictures such as the identity service and the service hand out addresses of (account
// photos, covers): GET /images/{name} answers the bytes kept under that name, without asking for a
// token, or 404. Tests change the pictures under `Service::lock()`.
class ImageHostArea : public Area {
public:
    void install(Service& service) override;

    static constexpr char const* images_path = "/images/";

    // Bytes by name, and the Content-Type each is served with (image/png when none is given).
    std::map<std::string, std::string> images;
    std::map<std::string, std::string> content_types;
};

}  // namespace standin
