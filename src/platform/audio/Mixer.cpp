/*
 * Keeps a list of voices, each a reading position in a loaded clip, and sums them sample by sample
 * through the limiter. The calls that play a cue or pass on an event only change that list, a
 * voice's state or the pause flag; the sound itself moves on while a block is rendered. The mutex
 * is held for a whole block, so an event takes effect between two blocks and never inside one.
 * Voices point into the clip map, whose entries stay where they are when others are added.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Clips.h"
#include "platform/audio/WavFile.h"

namespace hr {

namespace {
constexpr float kRevSeconds = 0.7f;  // an engine rev: up and back down
constexpr float kRevPitch = 0.3f;
constexpr float kRevGainDb = 3.0f;
constexpr float kFadeSeconds = 0.003f;      // an ended voice fades this fast, without a click
constexpr float kLoopGlideSeconds = 0.08f;  // a loop's level change takes about this long
}  // namespace

Mixer::Mixer(int rate) : rate_(rate), limiter_(rate, kCeiling) { voices_.reserve(kMaxVoices); }

std::vector<std::string> Mixer::loadClips(const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    for (const ClipInfo& c : clips()) {
        std::string error;
        // A clip that fails is reported and the rest still load. The file is read before addClip
        // takes the lock, so rendering does not wait for the disk.
        if (auto pcm = readWav(dir / (std::string(c.name) + ".wav"), error))
            addClip(c, std::move(*pcm));
        else
            problems.push_back(error);
    }
    return problems;
}

void Mixer::addClip(const ClipInfo& info, Pcm pcm) {
    std::lock_guard lock(mutex_);
    // Only the address of `info` is kept, so it must outlive the mixer's use of the clip.
    clips_.insert_or_assign(std::string(info.name), Clip{&info, std::move(pcm)});
}

const Mixer::Clip* Mixer::find(std::string_view name) const {
    auto it = clips_.find(name);
    // A clip without samples counts as not loaded, because next() reads at least one sample and
    // wraps by the clip's length.
    return it == clips_.end() || it->second.pcm.samples.empty() ? nullptr : &it->second;
}

void Mixer::start(Voice v) {
    v.order = started_++;
    if (!v.loopId) {
        // A run of the same cue keeps its newest copies.
        int copies = 0;
        Voice* oldest = nullptr;
        for (Voice& o : voices_)
            if (o.clip == v.clip && !o.loopId && !o.ending && o.delay == 0) {
                ++copies;
                if (!oldest || o.order < oldest->order) oldest = &o;
            }
        // The oldest copy is faded rather than erased, since cutting it off would click. It keeps
        // its place in voices_ until render drops it.
        if (copies >= kMaxCopies && oldest) oldest->ending = true;
    }
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // One-shots sort before loops and older before newer, so the least element is the oldest
        // one-shot, and a loop only if there is nothing else. Erasing it keeps the list within the
        // space reserved by the constructor.
        auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            return (a.loopId != 0) != (b.loopId != 0) ? b.loopId != 0 : a.order < b.order;
        });
        if (oldest->loopId) return;  // every voice is a loop: they matter more than a cue
        voices_.erase(oldest);
    }
    voices_.push_back(v);
}

void Mixer::play(const SoundPlay& sound) {
    std::lock_guard lock(mutex_);
    const Clip* clip = find(sound.clip);
    if (!clip || muted_ || paused_) return;
    if (clip->info->kind == SoundKind::Engine)
        for (Voice& v : voices_)
            if (v.loopId && v.clip == clip && !v.ending) {
                // Counting from 0 again restarts the rev, even if one is under way.
                v.revAge = 0;
                return;
            }
    Voice v{.clip = clip};
    // A 24000 Hz clip in a 48000 Hz mix at pitch 1 advances 0.5 clip samples per output sample.
    // The floor on the pitch keeps the step above zero, so that a one-shot reaches its end.
    v.step = static_cast<double>(clip->pcm.rate) / rate_ * std::max(0.05f, sound.pitch);
    v.gain = v.target = mixGain(*clip->info) * dbToGain(sound.gainDb);
    v.delay = std::max<int64_t>(0, std::lround(sound.delay * static_cast<float>(rate_)));
    start(v);
}

void Mixer::onEvent(const AudioEvent& e) {
    std::lock_guard lock(mutex_);
    // Voices already fading are passed over: after a restart the old loop and the new one share an
    // id for a moment, and later events must reach the new one.
    auto loop = [&] {
        return std::find_if(voices_.begin(), voices_.end(),
                            [&](const Voice& v) { return v.loopId == e.sourceId && !v.ending; });
    };
    switch (e.kind) {
        case AudioEvent::LoopStart: {
            if (auto it = loop(); it != voices_.end()) it->ending = true;
            const Clip* clip = find(e.clip);
            if (!clip) return;
            Voice v{.clip = clip, .loopId = e.sourceId};
            v.step = static_cast<double>(clip->pcm.rate) / rate_;
            v.gain = v.target = mixGain(*clip->info) * dbToGain(e.gainDb);
            start(v);
            break;
        }
        case AudioEvent::LoopGain:
            if (auto it = loop(); it != voices_.end()) it->target = mixGain(*it->clip->info) * dbToGain(e.gainDb);
            break;
        case AudioEvent::LoopStop:
            if (auto it = loop(); it != voices_.end()) it->ending = true;
            break;
        case AudioEvent::PauseAll: paused_ = true; break;
        case AudioEvent::ResumeAll: paused_ = false; break;
    }
}

void Mixer::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

// Gives the voice's sample at its present position, then moves the position on. A voice still
// waiting out its delay gives silence and does not move.
float Mixer::next(Voice& v) {
    if (v.delay > 0) {
        --v.delay;
        return 0;
    }
    const std::vector<int16_t>& s = v.clip->pcm.samples;
    const auto n = static_cast<int64_t>(s.size());
    const auto i = static_cast<int64_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(i));
    // The neighbour to interpolate towards: past the last sample a loop takes its first, which
    // hides the seam, and a one-shot repeats its last.
    const int64_t j = i + 1 < n ? i + 1 : (v.loopId ? 0 : i);
    const float x =
        (s[static_cast<size_t>(i)] + (s[static_cast<size_t>(j)] - s[static_cast<size_t>(i)]) * frac) / 32768.0f;

    double step = v.step;
    float gain = v.gain;
    if (v.revAge >= 0) {
        const float t = static_cast<float>(v.revAge) / (kRevSeconds * static_cast<float>(rate_));
        // Half a sine over the rev, from 0 up to 1 and back. At the middle the loop runs 1.3 times
        // as fast and about 1.41 times as loud (3 dB).
        const float bump = std::sin(3.14159265f * std::min(t, 1.0f));
        step *= 1 + kRevPitch * bump;
        gain *= 1 + (dbToGain(kRevGainDb) - 1) * bump;
        v.revAge = t < 1 ? v.revAge + 1 : -1;
    }
    v.position += step;
    if (v.position >= static_cast<double>(n)) {
        if (v.loopId)
            v.position = std::fmod(v.position, static_cast<double>(n));
        else
            v.done = true;
    }
    return x * gain;
}

void Mixer::render(std::span<float> out) {
    std::lock_guard lock(mutex_);
    // The factor per sample that shrinks a level to 1/e in kFadeSeconds: 144 samples at 48000.
    // From full level down to the 1e-4 where the voice is dropped takes about 1330 samples, or 28
    // ms.
    const float fade = std::exp(-1.0f / (kFadeSeconds * static_cast<float>(rate_)));
    const float glide = 1.0f - std::exp(-1.0f / (kLoopGlideSeconds * static_cast<float>(rate_)));
    for (float& o : out) {
        float sum = 0;
        if (!paused_) {
            for (Voice& v : voices_) {
                if (v.ending)
                    v.gain *= fade;
                else if (v.gain != v.target)
                    v.gain += (v.target - v.gain) * glide;
                sum += next(v);
            }
            std::erase_if(voices_, [](const Voice& v) { return v.done || (v.ending && v.gain < 1e-4f); });
        }
        // The limiter is fed during a pause and while muted too. In a pause the voices stand still
        // and zeros push out what it still holds; muted, the voices move on and only the output is
        // silenced.
        const float limited = limiter_.push(sum);
        o = muted_ ? 0.0f : limited;
    }
}

int Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ending; }));
}

int Mixer::pausedVoices() const { return paused_ ? voices() : 0; }

float Mixer::takeLowestGain() {
    std::lock_guard lock(mutex_);
    return limiter_.takeLowestGain();
}

// Both listeners hold the mixer by reference, so it must outlive this object, as must `audio`,
// which the destructor calls.
MixerFeed::MixerFeed(Audio& audio, Mixer& mixer)
    : audio_(audio),
      plays_(audio.addListener([&mixer](const SoundPlay& s) { mixer.play(s); })),
      events_(audio.addEventListener([&mixer](const AudioEvent& e) { mixer.onEvent(e); })) {}

MixerFeed::~MixerFeed() {
    audio_.removeListener(plays_);
    audio_.removeListener(events_);
}

}  // namespace hr
