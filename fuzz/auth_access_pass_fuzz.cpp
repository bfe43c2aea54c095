// What the access proxy and its transfer service hand over: the metadata header, the opened
// sealed pass and the pass's token with its claims. None may crash or hang, and a token that
// becomes a pass carries exactly that token in its cookie.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "access/base64.h"
#include "access/pass.h"
#include "access/sign_in.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    (void)access_proxy::sign_in::read_metadata(text);
    if (auto handed = access_proxy::sign_in::read_handed({data, size})) {
        (void)access_proxy::pass::Pass::create(handed->app_token);
    }
    if (auto pass = access_proxy::pass::Pass::create(text)) {
        if (*pass->cookie() != "CF_Authorization=" + text) {
            std::abort();
        }
    }
    for (auto form : {access_proxy::Base64::Standard, access_proxy::Base64::UrlSafe, access_proxy::Base64::UrlSafeNoPadding}) {
        if (auto bytes = access_proxy::base64_decode(text, form)) {
            if (access_proxy::base64_encode(*bytes, form) != text) {
                std::abort();
            }
        }
    }
    return 0;
}
