#pragma once

#include <string>
#include <string_view>

#include "workspace/ai_settings/ai_settings.h"

namespace workspace::settings::voice::recovery {

// The local store's settings key of a feature's recovery copy for one account:
// "orlith:custom-instructions:v1:" + the user id percent-encoded byte by byte + ":" + the feature
// word. Encoding every byte outside the unreserved few keeps the key one unambiguous string
// whatever the user id holds (a colon in it cannot pose as the separator).
std::string key(std::string_view user_id, ai_settings::Feature feature);

}  // namespace workspace::settings::voice::recovery
