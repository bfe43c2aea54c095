// A reader persona's picture.

#include "workspace/chat/lens/avatar.h"

#include <fmt/format.h>

namespace workspace::chat::lens {

// Puts the persona's name into the image path; flex_none keeps a crowded row from squeezing the
// circle into an oval.
vorn::Img avatar(api::lens::Persona persona, float size)
{
    return vorn::img(vorn::ImageSource(util::SharedString(fmt::format("images/persona-{}.svg", api::lens::name(persona)))))
        .size(vorn::rems(size))
        .flex_none()
        .rounded_full();
}

}  // namespace workspace::chat::lens
