#pragma once

// The OpenGL 4.5 core entry points, linked directly from libOpenGL. Included only by the renderer's
// sources, never from headers other folders see.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
