// The one compiled copy of stb_image (PNG, JPEG, GIF, BMP, PNM decoders) in the program.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_IF_UNUSED
#include <stb/stb_image.h>
