// Whether a text looks like an e-mail address.

#include "onboarding/screens/address.h"

#include "util/utf8.h"

namespace onboarding::screens {

bool is_email(std::string_view text)
{
    auto const at = text.find('@');
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    auto const domain = text.substr(at + 1);
    if (domain.find('@') != std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (util::utf8::is_white_space(decoded.c)) {
            return false;
        }
        i += decoded.len;
    }
    if (domain.size() < 3) {
        return false;
    }
    return domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

}  // namespace onboarding::screens
