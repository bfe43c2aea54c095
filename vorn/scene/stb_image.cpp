// The one compiled copy of stb_image (PNG, JPEG, GIF, BMP decoders) in the program. PNM and
// Radiance HDR have decoders of their own: stb reads only two of the seven PNM kinds, and for both
// formats it takes pixel data that ends early as a whole picture instead of failing.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_IF_UNUSED
#define STBI_NO_PNM
#define STBI_NO_HDR
#include <stb/stb_image.h>
