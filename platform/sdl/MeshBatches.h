#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/GlVertexBuffers.h"
#include "platform/sdl/MeshBatch.h"
#include "platform/sdl/SceneCache.h"

namespace Engine {

class GlShaders;

/// The frame's meshes in three batches, each drawn with one or two draw calls: the backdrop drawn
/// without the depth test (back to front, opaque, filled with neither depth test nor blending: the
/// rasteriser's quickest path), the opaque meshes together, then the see-through ones blended over them
/// in the order added. Each batch has a streamed part, copied and uploaded every frame, and a part kept
/// on the GPU: the meshes the scene cache found unchanged for a while, uploaded again only when that set
/// changes. Buffers are used in turn, one set a frame, so no upload waits for a frame still drawing from
/// the buffer it writes. Needs the renderer's GL context current from construction to destruction.
class MeshBatches {
public:
    static constexpr std::size_t Opaque = 0, SeeThrough = 1, Backdrop = 2;

    MeshBatches();

    /// Starts a frame: every streamed part empty, no kept part drawn.
    void Clear();
    /// The streamed part of a batch, for meshes added one by one.
    MeshBatch& Streamed(std::size_t batch) { return streamed_[batch]; }
    /// Puts the scene cache's record into a batch, in its kept part when it has been `steady` long enough;
    /// in the ordered batches (see-through, backdrop) only while every mesh before it there is kept too.
    void Place(std::size_t batch, std::uint32_t record, bool steady);
    /// Copies the placed records' lit meshes into their parts; a kept part only when the meshes that
    /// make it are not the ones (or not in the order) it was made of. The kept parts are drawn this frame.
    void Gather(const std::vector<SceneCache::Lit>& lit);
    /// Uploads the streamed parts and the kept parts that changed; the vertices uploaded.
    int Upload();
    /// Draws the three batches: the backdrop with `untestedViewProjection`, the rest with
    /// `viewProjection` (column-major 4x4 matrices); `sliced` when the two differ. The draw calls issued.
    int Draw(const GlShaders& shaders, const float* viewProjection, const float* untestedViewProjection,
             bool sliced);

    /// A lit record placed in a batch, and whether it goes into the batch's kept part.
    struct Placed {
        std::uint32_t record;
        bool keep;
    };
    /// The records placed in a batch this frame, in the order placed. The kept ones are drawn first.
    const std::vector<Placed>& PlacedIn(std::size_t batch) const { return placed_[batch]; }

private:
    /// Buffers used in turn, one set a frame: two frames may be in flight, so the set a frame writes is
    /// never one a frame still drawing reads. A browser's WebGL otherwise makes the upload wait for the
    /// process that draws to finish the frame before.
    static constexpr std::size_t Ring = 3;
    using Turns = std::array<GlVertexBuffers, Ring>;

    std::array<MeshBatch, 3> streamed_;
    // Each batch's part kept on the GPU: its meshes, which lighting made them (one stamp per making, in
    // the order drawn), and whether the GPU's copy is out of date. Drawn only in frames `Gather` made.
    std::array<MeshBatch, 3> kept_;
    std::array<std::vector<std::uint64_t>, 3> keptStamps_, keptNow_;
    std::array<bool, 3> keptChanged_{};
    bool keptInFrame_ = false;
    std::array<std::vector<Placed>, 3> placed_;
    /// By batch: the streamed parts' buffers, one set a frame, and the kept parts', one set each time a
    /// kept part changes.
    std::array<Turns, 3> streamedBuffers_, keptBuffers_;
    std::array<std::size_t, 3> keptTurn_{};
    std::size_t frame_ = 0;
    std::vector<std::uint16_t> shortIndices_;
};

}  // namespace Engine
