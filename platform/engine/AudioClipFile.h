#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/AudioClip.h"

namespace Engine {

/// Sound clips from files, for `Audio::Play`: WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float) and Ogg
/// Vorbis, told apart by their contents, any channel count and sample rate, mixed down to mono and
/// resampled to `AudioClip::SampleRate`. A file that is missing or does not decode gives null and an
/// error in the log naming the file and the reason: the game goes on without that sound (playing a null
/// clip does nothing).
class AudioClipFile {
public:
    /// Clips longer than this are refused (unit: s): the mixer holds every clip whole in memory.
    static constexpr int MaxSeconds = 600;

    /// The clip in `file`; a relative path is taken inside the resources folder (`Resources::Directory`,
    /// so the engine must be running), an absolute one as it is. Named after the path as given.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);
    /// The clip a WAV or Ogg Vorbis file's bytes hold, named `name`; null with `error` set when they are
    /// not one.
    static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string& error);
};

}  // namespace Engine
