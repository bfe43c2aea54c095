// What the desktop lets this program do for the companion.

#include "computer/permissions.h"

namespace computer::permissions {

Granted current() { return {}; }

}  // namespace computer::permissions
