#pragma once

#include "testing/service/service.h"

namespace standin::demo {

// Serves the seeded projects' covers from the service itself: each is drawn once into the image
// host and the project's address is pointed at it. The seed names a loopback port nothing listens
// on, so that tests never fetch a cover they did not ask for; the program a writer tries shows them.
void serve_covers(Service& service);

}  // namespace standin::demo
