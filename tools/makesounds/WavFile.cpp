/*
 * Builds the whole WAV in memory, a 44-byte header and then the samples, before touching the disk.
 * The order of the append calls in writeWav is the file's layout, and the finished bytes reach
 * their final name by a rename.
 */
#include "WavFile.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/core/FileAccess.h"

namespace makesounds {

namespace {
// Low byte first, as WAV needs, whatever the machine's own order: 0x1234 is appended as 34 12.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::filesystem::path& file, const Samples& samples, int rate, std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Without the clamp 1.5 would scale to 49151 and wrap to -16385 as 16 bits; with it the
        // result stays within -32767..32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Named after the process: two build folders may make the same sounds at once.
    std::filesystem::path temp = file;
    temp += ".";
    temp += std::to_string(::getpid());
    temp += ".part";
    if (!hr::writeWholeFile(temp, out, error)) {
        error = temp.string() + ": " + error;
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    // The temporary file shares the target's folder, since a rename cannot cross filesystems.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot put " + file.string() + " in place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace makesounds
