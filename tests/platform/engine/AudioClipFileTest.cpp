/*
 * Checks how audio files become mono clips at 44100 samples a second, and what is reported when
 * they cannot. Most input is made in memory: `Wav` turns a function of frame and channel into the
 * bytes of a whole file, and the tests compare the decoded samples with that same function. The
 * bytes go straight to `Decode`, or through a temporary folder to `Load` where the logged error
 * matters. The damaged files are made by editing a good one at fixed offsets, so they depend on
 * the exact order of chunks that `Wav` writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/AudioClipFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// A WAV file of `frames` frames: `channels` samples each, every one made by `sample(frame, channel)` in
// -1..1 and written as `bits`-bit PCM (or 32-bit float with `format` 3).
std::vector<std::uint8_t> Wav(int format, int bits, int channels, int rate, int frames,
                              double (*sample)(int frame, int channel)) {
    std::vector<std::uint8_t> data;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double s = sample(f, c);
            std::uint32_t v = 0;
            // The float's bit pattern is carried over unchanged; the loop below then writes it low
            // byte first, like the integers.
            if (format == 3) {
                const auto x = static_cast<float>(s);
                std::memcpy(&v, &x, 4);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, unlike the wider ones: -0.5
                // gives 64.5, rounded to 65.
                v = static_cast<std::uint32_t>(std::lround(s * 127.0 + 128.0));
            } else {
                // Rounding to a signed integer first makes the conversion of negative values well
                // defined, as it wraps to two's complement. At 16 bits -0.5 gives -16383.5,
                // rounded to -16384, whose low bytes are 00 C0.
                v = static_cast<std::uint32_t>(std::llround(s * (std::pow(2.0, bits - 1) - 1)));
            }
            for (int b = 0; b < bits / 8; ++b) data.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
    }
    std::vector<std::uint8_t> out;
    // Takes exactly four characters, which is why the tag "fmt " needs its trailing space.
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto number = [&](std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    };
    text("RIFF");
    // Counts everything after this field: WAVE, the fmt chunk, the LIST chunk and the data chunk,
    // each with its 8-byte header. For 100 mono frames of 16 bits that is 48 + 200 = 248, in a
    // file of 256 bytes.
    number(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + 4 + 8 + data.size()), 4);
    text("WAVE");
    text("LIST");  // a chunk the reader must step over
    number(4, 4);
    text("INFO");
    text("fmt ");
    number(16, 4);
    number(static_cast<std::uint32_t>(format), 2);
    number(static_cast<std::uint32_t>(channels), 2);
    number(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    number(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    number(static_cast<std::uint32_t>(channels * bits / 8), 2);
    number(static_cast<std::uint32_t>(bits), 2);
    text("data");
    // RIFF pads chunks of odd length, and no pad byte is written here, so the data must come to an
    // even number of bytes, as in each call below.
    number(static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Stays within -1..1 for up to 150 frames. Being a straight line, it has the mean of its
// neighbours halfway between two frames, which the resampling test relies on.
double Ramp(int frame, int) {
    return -0.5 + frame / 100.0;
}
// Left and right opposite: mixed down to mono they cancel.
double Opposite(int frame, int channel) {
    return (channel == 0 ? 1 : -1) * 0.25 * std::sin(frame * 0.1);
}

TEST(AudioClipFileTest, WavEncodingsDecodeToTheSameMonoSamples) {
    struct Case {
        int format, bits;
        // The tolerance follows the step size of the encoding: about 0.008 at 8 bits and 0.00003
        // at 16.
        float within;
    } cases[] = {{1, 8, 1.0f / 100}, {1, 16, 1e-4f}, {1, 24, 1e-6f}, {1, 32, 1e-6f}, {3, 32, 1e-6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string error;
        const auto clip =
            Engine::AudioClipFile::Decode(Wav(c.format, c.bits, 1, 44100, 100, Ramp), "ramp", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name, "ramp");
        // Must be an ASSERT, as the next line indexes up to 99.
        ASSERT_EQ(clip->samples.size(), 100u);
        for (const int i : {0, 37, 99}) EXPECT_NEAR(clip->samples[i], Ramp(i, 0), c.within) << i;
    }
}

TEST(AudioClipFileTest, ChannelsMixDownAndOtherRatesAreResampled) {
    std::string error;
    const auto stereo = Engine::AudioClipFile::Decode(Wav(1, 16, 2, 44100, 200, Opposite), "s", error);
    ASSERT_NE(stereo, nullptr) << error;
    // Taking one channel alone would leave peaks near 0.25, so silence shows that both were mixed
    // equally.
    for (const float s : stereo->samples) ASSERT_NEAR(s, 0.0f, 1e-4f);
    // Half the mixer's rate: twice as many samples, the ones between interpolated.
    const auto slow = Engine::AudioClipFile::Decode(Wav(1, 16, 1, 22050, 100, Ramp), "slow", error);
    ASSERT_NE(slow, nullptr) << error;
    // The 100 input samples have 99 gaps, each filled with one new sample: 100 + 99 = 199. Output
    // 2i is input i, so 10 is frame 5 and 11 lies between frames 5 and 6.
    ASSERT_EQ(slow->samples.size(), 199u);
    EXPECT_NEAR(slow->samples[10], Ramp(5, 0), 1e-4);
    EXPECT_NEAR(slow->samples[11], (Ramp(5, 0) + Ramp(6, 0)) / 2, 1e-4);
    EXPECT_NEAR(slow->Length(), 199.0f / 44100, 1e-6f);
}

TEST(AudioClipFileTest, AnOggVorbisFileDecodesToItsTone) {
    // 0.2 s of a 441 Hz sine at half volume, in stereo at 22050 Hz (made with oggenc).
    const std::filesystem::path file = std::filesystem::path(KELD_TEST_FILES) / "tone.ogg";
    TestSupport::LogCapture log;
    const auto clip = Engine::AudioClipFile::Load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.2f, 0.01f);
    // Lossy, so compared by its loudness: a sine of 0.5 has a root mean square of 0.5 / sqrt(2).
    double sum = 0;
    for (const float s : clip->samples) sum += static_cast<double>(s) * s;
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip->samples.size())), 0.5 / std::sqrt(2.0), 0.03);
    // Every 100 samples (at 44100 Hz) the sine has gone round once: one crossing upwards.
    int upwards = 0;
    // The window covers 4000 samples, so 40 rounds of 100. It keeps clear of both ends of the
    // roughly 8820 samples, and where it falls in the wave may cost or add one crossing.
    for (std::size_t i = 2000; i < 6000; ++i) upwards += clip->samples[i - 1] < 0 && clip->samples[i] >= 0;
    EXPECT_NEAR(upwards, 40, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(AudioClipFileTest, AMissingOrDamagedFileGivesNoClipAndAnErrorNamingIt) {
    const std::vector<std::uint8_t> good = Wav(1, 16, 1, 44100, 100, Ramp);
    std::vector<std::uint8_t> noFormat = good;
    // Offset 24 follows the 12-byte RIFF header and the 12-byte LIST chunk. The fmt chunk fills 24
    // to 47, with its format field at 32, so the cut at 48 removes the data chunk whole.
    std::memcpy(noFormat.data() + 24, "junk", 4);                       // the "fmt " chunk renamed
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 48);  // up to the end of "fmt "
    std::vector<std::uint8_t> adpcm = good;
    adpcm[32] = 2;  // the format field
    // Opens with the Ogg capture pattern, so the expected reason is a damaged Ogg file and not an
    // unknown type.
    std::vector<std::uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Tells a file that is absent from one that is there but empty; both have no bytes.
        bool write;
        const char* reason;
    } cases[] = {
        {"missing.wav", {}, false, "file not found"},
        {"empty.wav", {}, true, "empty"},
        {"text.wav", {'h', 'i', '!'}, true, "neither a WAV nor an Ogg Vorbis file"},
        {"noformat.wav", noFormat, true, "without its format"},
        {"nodata.wav", noData, true, "without samples"},
        {"adpcm.wav", adpcm, true, "unsupported WAV encoding (format 2"},
        {"damaged.ogg", badOgg, true, "damaged Ogg Vorbis"},
    };
    TestSupport::TempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            // The temporary stream is closed at the end of this statement, so the bytes are in the
            // file before `Load` opens it.
            std::ofstream(dir.Path() / c.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()),
                       static_cast<std::streamsize>(c.bytes.size()));
        }
        // A new capture for each case, so that the single line expected below can only come from
        // this load.
        TestSupport::LogCapture log;
        EXPECT_EQ(Engine::AudioClipFile::Load(dir.Path() / c.name), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.name), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
