// Mono 16-bit PCM WAV files: the clips as made, and the headless runner's record of the mix.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace hr {

struct Pcm;

// The samples of a mono 16-bit PCM file; nothing, with `error` saying why, for anything else.
std::optional<Pcm> readWav(const std::filesystem::path& file, std::string& error);

// Writes samples (-1..1, clamped) as they come into a file beside the target and puts it in
// place at finish, so a run that stops half way never leaves a damaged file under the name.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::filesystem::path& file, int rate, std::string& error);
    void write(std::span<const float> samples);
    // Fills in the sizes and renames the file into place; false with `error` if anything failed.
    bool finish(std::string& error);

private:
    std::filesystem::path file_, temp_;
    std::FILE* out_ = nullptr;
    int rate_ = 0;
    uint32_t samples_ = 0;
    bool failed_ = false, tooLong_ = false;
    int why_ = 0;  // errno of the first write that failed
};

// The whole of `samples` as one file, by the writer above.
bool writeWav(const std::filesystem::path& file, std::span<const float> samples, int rate, std::string& error);

}  // namespace hr
