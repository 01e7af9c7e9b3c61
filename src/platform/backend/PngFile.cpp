/*
 * Checks that the buffer holds a whole picture, then has stb encode it to the given path; either
 * failure returns false with a message.
 */
#include "platform/backend/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace hr {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Widening first makes the product a size_t. A 2 by 2 picture needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot " + path + ": no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "screenshot " + path + ": cannot write the file (does its folder exist?)";
        return false;
    }
    return true;
}

}  // namespace hr
