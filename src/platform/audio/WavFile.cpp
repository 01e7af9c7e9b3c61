/*
 * Reads a WAV file whole and walks its chunks, and writes one as a stream whose length is known
 * only at the end. The writer therefore starts with a header of zero sizes, counts the samples as
 * they come and goes back to fill the sizes in before the rename. A failure while writing is
 * remembered rather than returned: later samples are ignored, and finish reports the first cause
 * and removes the partial file. The order is open, any number of writes, then finish.
 */
#include "platform/audio/WavFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/audio/Mixer.h"

namespace hr {

namespace {

// Reads n bytes, lowest first, from the top one down: 80 BB 00 00 (hex) gives 0xBB80, which is
// 48000. n is at most 4, the size of the result.
uint32_t le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

void put(std::vector<unsigned char>& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> header(int rate, uint32_t samples) {
    std::vector<unsigned char> h;
    const uint32_t dataBytes = samples * 2;
    for (char c : std::string_view("RIFF")) h.push_back(static_cast<unsigned char>(c));
    // The size counts everything after itself: the 44 header bytes less the first 8, plus the
    // samples.
    put(h, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) h.push_back(static_cast<unsigned char>(c));
    put(h, 16, 4);
    put(h, 1, 2);  // PCM
    put(h, 1, 2);  // mono
    put(h, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then the bytes and the bits of one sample.
    put(h, static_cast<uint32_t>(rate) * 2, 4);
    put(h, 2, 2);
    put(h, 16, 2);
    for (char c : std::string_view("data")) h.push_back(static_cast<unsigned char>(c));
    put(h, dataBytes, 4);
    return h;
}

}  // namespace

std::optional<Pcm> readWav(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        error = file.string() + " is not a WAV file";
        return std::nullopt;
    }
    Pcm pcm;
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le(&b[at + 4], 4);
        // The loop condition keeps at + 8 within the file, so the subtraction cannot wrap. This
        // check also covers every read of the body below.
        if (size > b.size() - at - 8) {
            error = file.string() + ": a chunk runs past the end";
            return std::nullopt;
        }
        const unsigned char* body = &b[at + 8];
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            fmt = true;
            // Encoding, channel count and bits per sample, at their offsets in the format chunk.
            // Chunks of other kinds are stepped over unread.
            if (le(body, 2) != 1 || le(body + 2, 2) != 1 || le(body + 14, 2) != 16) {
                error = file.string() + ": not mono 16-bit PCM";
                return std::nullopt;
            }
            pcm.rate = static_cast<int>(le(body + 4, 4));
        } else if (!std::memcmp(&b[at], "data", 4)) {
            data = true;
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = static_cast<int16_t>(le(body + 2 * i, 2));
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes moves on by 14.
        at += 8 + size + (size & 1);
    }
    if (!fmt || !data || pcm.rate <= 0) {
        error = file.string() + ": no format or no samples";
        return std::nullopt;
    }
    return pcm;
}

WavWriter::~WavWriter() {
    // Finish clears out_, so a handle still set here means the run stopped early and the partial
    // file is dropped.
    if (!out_) return;
    std::fclose(out_);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

bool WavWriter::open(const std::filesystem::path& file, int rate, std::string& error) {
    file_ = file;
    // Named after the process: two runs may write the same file at once.
    temp_ = file;
    temp_ += ".";
    temp_ += std::to_string(::getpid());
    temp_ += ".part";
    out_ = std::fopen(temp_.c_str(), "wb");
    if (!out_) {
        error = "cannot write " + temp_.string() + ": " + std::strerror(errno);
        return false;
    }
    const auto h = header(rate, 0);
    // Holds the place of the final header, which has the same length. If this fails, open still
    // returns true and finish reports the failure.
    failed_ = std::fwrite(h.data(), 1, h.size(), out_) != h.size();
    if (failed_) why_ = errno;
    rate_ = rate;
    return true;
}

void WavWriter::write(std::span<const float> samples) {
    if (!out_ || failed_) return;
    // The sizes in the header are 32-bit.
    if (uint64_t{samples_} + samples.size() > 0x7ffffff0u / 2) {
        failed_ = tooLong_ = true;
        return;
    }
    std::vector<unsigned char> b;
    b.reserve(samples.size() * 2);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767, -1 becomes -32767 and
        // 0.5 becomes 16384. The clamp must come before the conversion, or louder samples would
        // wrap round.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put(b, static_cast<uint16_t>(v), 2);
    }
    failed_ = std::fwrite(b.data(), 1, b.size(), out_) != b.size();
    if (failed_) why_ = errno;
    samples_ += static_cast<uint32_t>(samples.size());
}

bool WavWriter::finish(std::string& error) {
    if (!out_) {
        error = "nothing was written to " + file_.string();
        return false;
    }
    const auto h = header(rate_, samples_);
    if (!failed_) failed_ = std::fseek(out_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), out_) != h.size();
    if (failed_ && !why_) why_ = errno;
    // What is still buffered is written by the close: its failure says why as well.
    const bool closed = std::fclose(out_) == 0;
    if (!closed && !why_) why_ = errno;
    const int err = why_;
    // Cleared whatever the close returned, since the handle may not be used or closed again.
    out_ = nullptr;
    std::error_code ec;
    if (failed_ || !closed) {
        error = tooLong_ ? file_.string() + ": the run is longer than a WAV file holds"
                         : "could not finish writing " + temp_.string() + ": " + std::strerror(err);
        std::filesystem::remove(temp_, ec);
        return false;
    }
    // Both names are in the same folder, so the rename replaces the target in one step, and only
    // after the close has succeeded.
    std::filesystem::rename(temp_, file_, ec);
    if (ec) {
        error = "cannot put " + file_.string() + " in place: " + ec.message();
        std::filesystem::remove(temp_, ec);
        return false;
    }
    return true;
}

bool writeWav(const std::filesystem::path& file, std::span<const float> samples, int rate, std::string& error) {
    WavWriter w;
    if (!w.open(file, rate, error)) return false;
    w.write(samples);
    return w.finish(error);
}

}  // namespace hr
