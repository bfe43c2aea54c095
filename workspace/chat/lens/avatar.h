#pragma once

#include "api/lens.h"
#include "vorn/elements/img.h"

// A reader persona's picture, as the chat draws it beside its chips, menus and answers.
namespace workspace::chat::lens {

// "images/persona-<key>.svg", `size` rems square, fully rounded.
vorn::Img avatar(api::lens::Persona persona, float size);

}  // namespace workspace::chat::lens
