/*
 * Encodes a picture as PNG in memory with stb, then hands the bytes to writeWholeFile and puts the
 * path in front of its error.
 */
#include "platform/backend/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/core/FileAccess.h"

namespace hr {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // The cast makes the product a size_t; 720 by 1280 needs 3,686,400 bytes, and a longer
    // buffer's tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot " + path + ": no picture to write";
        return false;
    }
    // Encoded in memory and written by us: the library's own file writing drops write errors.
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
    if (!png) {
        error = "screenshot " + path + ": cannot encode the picture";
        return false;
    }
    const bool written =
        writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(length)), error);
    // Freed before the result is looked at, so success and failure both release it.
    STBIW_FREE(png);
    if (!written) error = "screenshot " + path + ": " + error;
    return written;
}

}  // namespace hr
