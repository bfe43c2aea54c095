// The generation settings the outline drafts with, once read or kept.
#include "workspace/outline/current_settings.h"

namespace workspace::outline::settings {

void Current::take(GenerationSettings settings)
{
    reading_.reset();
    settings_ = settings;
}

}  // namespace workspace::outline::settings
