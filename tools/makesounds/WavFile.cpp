/*
 * Writes the header and the samples to a temporary file, then renames it over the target once the
 * stream is closed. Numbers go out through put16 and put32, low byte first as WAV requires,
 * whatever the machine's own byte order.
 */
#include "WavFile.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace makesounds {

namespace {
void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::filesystem::path& file, const Samples& samples, int rate, std::string& error) {
    // Named after the process: two build folders may make the same sounds at once.
    std::filesystem::path temp = file;
    // The suffix is added to the full path, so the temporary file shares the target's folder and
    // the rename stays within one file system.
    temp += ".";
    temp += std::to_string(::getpid());
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
        uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 1000 samples make 2000 data bytes, 2036
        // here and a file of 2044.
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);  // PCM
        put16(out, 1);  // mono
        put32(out, static_cast<uint32_t>(rate));
        put32(out, static_cast<uint32_t>(rate) * 2);
        put16(out, 2);
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        for (float s : samples) {
            // Clamping first keeps louder samples from wrapping round in 16 bits; -1 becomes
            // -32767, not -32768.
            long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
        if (!out) {
            error = "could not finish writing " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot put " + file.string() + " in place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace makesounds
