// The settings key of a custom instructions recovery copy.

#include "workspace/settings/voice/recovery/key.h"

#include "util/url_host.h"

namespace workspace::settings::voice::recovery {

namespace {

// The ranges are plain ASCII comparisons, so the answer does not vary with the locale, and every
// byte from 0x80 up is refused.
bool kept_as_is(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string key(std::string_view user_id, ai_settings::Feature feature)
{
    std::string out = "orlith:custom-instructions:v1:";
    // The callback answers which bytes to escape, hence the negation. Stored copies are found by
    // this exact text, so changing the kept set would lose sight of some of them.
    util::url::percent_encode(out, user_id, [](unsigned char c) { return !kept_as_is(c); });
    out += ':';
    out += ai_settings::word(feature);
    return out;
}

}  // namespace workspace::settings::voice::recovery
