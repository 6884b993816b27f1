#include "platform/sdl/GlTextures.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/engine/ui/Sprite.h"

namespace Engine {

GlTextures::~GlTextures() {
    for (const Entry& e : entries_) glDeleteTextures(1, &e.texture.name);
}

GlTextures::Texture GlTextures::Get(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0 ||
        sprite->Pixels().size() != static_cast<std::size_t>(sprite->Width()) * sprite->Height() * 4)
        return {};
    for (const Entry& e : entries_) {
        if (e.key == sprite.get() && e.sprite.lock() == sprite) return e.texture;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows from the top go in as they are: a texture coordinate's v runs down the picture, flipped where
    // the corners are made.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->Width(), sprite->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Kept exact in a float (a UI vertex carries it): 2^24 textures made are far more than a game uses.
    lastSerial_ = (lastSerial_ + 1) & 0xFFFFFF;
    entries_.push_back({sprite.get(), sprite, {texture, lastSerial_}});
    return entries_.back().texture;
}

void GlTextures::Sweep() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) {
                                      if (!e.sprite.expired()) return false;
                                      glDeleteTextures(1, &e.texture.name);
                                      return true;
                                  }),
                   entries_.end());
}

}  // namespace Engine
