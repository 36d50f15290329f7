// The stb libraries the text renderer uses, compiled once for the browser build (the desktop
// build links Debian's libstb, which carries the same implementations).
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
