#include "computer/permissions.h"

namespace computer::permissions {

Granted current() { return {}; }

}  // namespace computer::permissions
