/*
 * Turns the bytes of a sound file into a mono clip the mixer can play. Load reads the whole file
 * and passes it to Decode, which picks a decoder by the leading bytes. Either decoder produces
 * interleaved floats and finishes in ToClip, which averages the channels and resamples. A failure
 * travels back as false with a reason in `error`, becomes null in Decode and one log line in Load.
 */
#include "platform/engine/AudioClipFile.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace Engine {

namespace {

// Builds the value from the highest byte down, so the host's own byte order does not matter.
// `bytes` is at most 4: 44 AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t Little(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

/// Interleaved frames of `channels` samples at `rate` Hz to the mixer's mono rate.
bool ToClip(const std::vector<float>& interleaved, int channels, int rate, AudioClip& clip,
            std::string& error) {
    // Both values come straight from the file and are divisors below, so zero must be turned away
    // first. A WAV rate too big for int turns negative and fails here too.
    if (channels < 1 || rate < 1000 || rate > 384000) {
        error = "unsupported channel count or sample rate";
        return false;
    }
    // The division drops an incomplete last frame: 7 stereo samples make 3 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    if (frames == 0) {
        error = "no samples";
        return false;
    }
    if (frames / static_cast<std::size_t>(rate) > static_cast<std::size_t>(AudioClipFile::MaxSeconds)) {
        error = "longer than " + std::to_string(AudioClipFile::MaxSeconds) + " s";
        return false;
    }
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }
    if (rate == AudioClip::SampleRate) {
        clip.samples = std::move(mono);
        return true;
    }
    // Linear interpolation: these are short effects, and the mixer pitches them the same way.
    const double step = static_cast<double>(rate) / AudioClip::SampleRate;
    // Counts the output positions that do not pass the last frame; `frames` is at least 1 here, so
    // the subtraction cannot wrap. 3 frames at 22050 Hz give a step of 0.5 and 5 samples, at 0,
    // 0.5, 1, 1.5 and 2.
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(k));
        const float next = k + 1 < frames ? mono[k + 1] : mono[k];
        clip.samples[i] = mono[k] + (next - mono[k]) * frac;
    }
    return true;
}

bool DecodeWav(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks start after the 12-byte RIFF header, whose presence Decode has checked. The condition
    // guarantees a whole 8-byte chunk header, which also keeps the subtraction for `body` from
    // wrapping.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint8_t* chunk = b.data() + at;
        const std::size_t size = Little(chunk + 4, 4);
        const std::size_t body = std::min(size, b.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body >= 16) {
            format = static_cast<int>(Little(chunk + 8, 2));
            channels = static_cast<int>(Little(chunk + 10, 2));
            rate = static_cast<int>(Little(chunk + 12, 4));
            bits = static_cast<int>(Little(chunk + 22, 2));
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && body >= 26) format = static_cast<int>(Little(chunk + 32, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = body;  // a cut-off file keeps what it has
        }
        // Chunks are padded to an even length, so a 5-byte body advances 14 bytes. Without the
        // extra byte the next chunk's id would be read one byte early.
        at += 8 + size + (size & 1);
        if (size > b.size()) break;
    }
    // Checked only after the walk, so the order of the format and data chunks does not matter.
    if (format == 0) {
        error = "a WAV file without its format";
        return false;
    }
    if (!data) {
        error = "a WAV file without samples";
        return false;
    }
    // These widths keep `width` between 1 and 4, as Little and the shift below need.
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool real = format == 3 && bits == 32;
    if (!pcm && !real) {
        error = "an unsupported WAV encoding (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)";
        return false;
    }
    if (channels < 1 || channels > 8) {
        error = "an unsupported channel count";
        return false;
    }
    const int width = bits / 8;
    const std::size_t count = dataSize / static_cast<std::size_t>(width);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * width;
        if (real) {
            float f;
            const std::uint32_t v = Little(p, 4);
            std::memcpy(&f, &v, 4);
            // A NaN or infinity becomes silence, since averaging and interpolation would spread it
            // to neighbouring samples.
            samples[i] = std::isfinite(f) ? std::fmax(-1.0f, std::fmin(1.0f, f)) : 0.0f;
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -1 and 128 becomes 0.
            samples[i] = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else {
            // Sign-extend from the sample's width.
            const std::uint32_t v = Little(p, width) << (32 - bits);
            // The shift put the sign in bit 31, so one divisor serves 16, 24 and 32 bits: 16-bit
            // 0x4000 becomes 0x40000000, which is 0.5.
            samples[i] = static_cast<float>(static_cast<std::int32_t>(v)) / 2147483648.0f;
        }
    }
    return ToClip(samples, channels, rate, clip, error);
}

bool DecodeVorbis(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    // The count is per channel. The library allocates `output` and leaves it to the caller, so
    // both paths below free it.
    const int frames =
        stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &output);
    if (frames <= 0 || !output) {
        std::free(output);
        error = "a damaged Ogg Vorbis stream";
        return false;
    }
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(output[i]) / 32768.0f;
    std::free(output);
    return ToClip(samples, channels, rate, clip, error);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClipFile::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                       std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    bool ok = false;
    // Tested first because the Vorbis decoder takes its length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the file is too large";
    } else if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
               std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        ok = DecodeWav(bytes, *clip, error);
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        ok = DecodeVorbis(bytes, *clip, error);
    } else {
        error = bytes.empty() ? "the file is empty" : "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) return nullptr;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClipFile::Load(const std::filesystem::path& file) {
    const std::filesystem::path path = file.is_relative() ? Resources::Directory() / file : file;
    std::string error;
    std::shared_ptr<const AudioClip> clip;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "file not found";
    } else {
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        clip = Decode(bytes, file.generic_string(), error);
    }
    // Logs the resolved path, while the clip's name keeps the path as given.
    if (!clip) Log::Error("Sound " + path.string() + " not loaded: " + error);
    return clip;
}

}  // namespace Engine
