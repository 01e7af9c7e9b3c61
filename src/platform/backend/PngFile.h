// Writes an RGBA picture (rows from the top) as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hr {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace hr
