// What the access proxy and its transfer service hand over: the metadata header, the opened
// sealed pass and the pass's token with its claims. None may crash or hang, and a token that
// becomes a pass carries exactly that token in its cookie.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "access/pass.h"
#include "access/sign_in.h"
#include "util/base64.h"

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
    using util::base64::Form;
    for (auto form : {Form::Standard, Form::UrlSafe, Form::UrlSafeNoPadding}) {
        if (auto bytes = util::base64::decode(text, form)) {
            if (util::base64::encode(*bytes, form) != text) {
                std::abort();
            }
        }
    }
    return 0;
}
