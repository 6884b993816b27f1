#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Sprite;

/// The pictures of images and textured meshes on the GPU, one texture for each picture, uploaded the
/// first time it is drawn and let go once the picture itself is gone. Needs the renderer's GL context
/// current from the first `Get` until it is destroyed. Main thread only.
class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    /// A picture's texture on the GPU, and a number that names it alone for as long as the cache lives.
    struct Texture {
        unsigned name = 0;  // 0: none
        std::uint32_t serial = 0;
    };
    /// The GL texture of `sprite`; none for a picture without pixels (drawn as its plain colour).
    Texture Get(const std::shared_ptr<const Sprite>& sprite);
    /// Deletes the textures of pictures nobody holds any more.
    void Sweep();
    /// Textures held now.
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        const Sprite* key;
        std::weak_ptr<const Sprite> sprite;  // a new picture at a freed one's address is not the same
        Texture texture;
    };
    std::vector<Entry> entries_;
    std::uint32_t lastSerial_ = 0;
};

}  // namespace Engine
