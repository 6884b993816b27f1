/*
 * Sorts a frame's meshes into three batches, sends them to the GPU and draws them. A frame runs
 * Clear, then Place and Streamed, then Gather, Upload and Draw. Gather turns placed records into
 * geometry, and Upload picks the buffers that Draw then reads through the shared turn counters, so
 * Draw must come after Upload.
 */
#include "platform/sdl/MeshBatches.h"

#include <GLES3/gl3.h>

#include "platform/sdl/GlShaders.h"

namespace Engine {

MeshBatches::MeshBatches() {
    for (std::array<Turns, 3>* sets : {&streamedBuffers_, &keptBuffers_}) {
        for (Turns& turns : *sets) {
            for (GlVertexBuffers& buffers : turns) buffers.Make(GlVertexBuffers::Layout::Mesh);
        }
    }
}

// The kept meshes, their stamps and their changed flags survive, so the next Gather can compare
// against them.
void MeshBatches::Clear() {
    keptInFrame_ = false;
    for (MeshBatch& batch : streamed_) batch.Clear();
    for (std::vector<Placed>& placed : placed_) placed.clear();
}

void MeshBatches::Place(std::size_t batch, std::uint32_t record, bool steady) {
    std::vector<Placed>& placed = placed_[batch];
    const bool ordered = batch != Opaque;
    // Checking only the last entry is enough, because in an ordered batch the kept entries form an
    // unbroken run from the start. Steady, unsteady, steady gives keep, stream, stream there, but
    // keep, stream, keep in the opaque batch, where the depth test settles the order.
    placed.push_back({record, steady && (!ordered || placed.empty() || placed.back().keep)});
}

void MeshBatches::Gather(const std::vector<SceneCache::Lit>& lit) {
    keptInFrame_ = true;
    for (std::size_t k = 0; k < placed_.size(); ++k) {
        std::vector<std::uint64_t>& now = keptNow_[k];
        now.clear();
        for (const Placed& p : placed_[k]) {
            if (p.keep) {
                now.push_back(lit[p.record].stamp);
            } else {
                streamed_[k].Append(lit[p.record].vertices, lit[p.record].faces);
            }
        }
        // Vector equality covers order as well as content. Skipping here leaves the changed flag
        // as it was, so a change still waiting for upload is not lost.
        if (now == keptStamps_[k]) continue;
        // Swapping recycles both vectors' storage; the old stamps left in `now` are cleared by the
        // next Gather.
        keptStamps_[k].swap(now);
        keptChanged_[k] = true;
        kept_[k].Clear();
        for (const Placed& p : placed_[k]) {
            if (p.keep) kept_[k].Append(lit[p.record].vertices, lit[p.record].faces);
        }
    }
}

int MeshBatches::Upload() {
    // The kept parts that changed go into the next of their buffers used in turn; the streamed parts
    // into this frame's.
    frame_ = (frame_ + 1) % Ring;
    int uploaded = 0;
    for (std::size_t k = 0; k < streamed_.size(); ++k) {
        // An empty kept part is neither uploaded nor drawn, and its flag stays set.
        if (keptInFrame_ && keptChanged_[k] && !kept_[k].indices.empty()) {
            // This turn advances only on a change, so in unchanged frames Draw keeps reading the
            // buffers last filled.
            keptTurn_[k] = (keptTurn_[k] + 1) % Ring;
            keptBuffers_[k][keptTurn_[k]].Upload(kept_[k], shortIndices_);
            uploaded += static_cast<int>(kept_[k].vertices.size());
            keptChanged_[k] = false;
        }
        if (!streamed_[k].indices.empty()) {
            streamedBuffers_[k][frame_].Upload(streamed_[k], shortIndices_);
            uploaded += static_cast<int>(streamed_[k].vertices.size());
        }
    }
    return uploaded;
}

int MeshBatches::Draw(const GlShaders& shaders, const float* viewProjection,
                      const float* untestedViewProjection, bool sliced) {
    int drawCalls = 0;
    glUseProgram(shaders.mesh);
    glUniformMatrix4fv(shaders.meshViewProjection, 1, GL_FALSE, viewProjection);
    // glUniform calls act on the program in use, hence the switch before each matrix. This program
    // stays in use for the backdrop and opaque batches.
    glUseProgram(shaders.opaqueMesh);
    glUniformMatrix4fv(shaders.opaqueMeshViewProjection, 1, GL_FALSE, untestedViewProjection);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside; in this left-handed view that is clockwise on
    // screen. Faces turned away are never seen and cost the rasteriser nothing.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    for (const std::size_t k : {Backdrop, Opaque, SeeThrough}) {
        if (k == Backdrop) {
            // With the depth test off GL writes no depth either, so the backdrop can't hide later
            // meshes.
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        // The backdrop has been drawn by now, so its matrix can be replaced; when not sliced, the
        // matrix already set serves both.
        if (k == Opaque && sliced)
            glUniformMatrix4fv(shaders.opaqueMeshViewProjection, 1, GL_FALSE, viewProjection);
        if (k == SeeThrough) {  // blended, leaving depth to the opaque ones
            glUseProgram(shaders.mesh);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // The kept part first: in the ordered batches it is the run of meshes the streamed part follows.
        if (keptInFrame_ && !kept_[k].indices.empty()) {
            keptBuffers_[k][keptTurn_[k]].DrawIndexed(kept_[k].indices.size());
            ++drawCalls;
        }
        const MeshBatch& batch = streamed_[k];
        if (batch.indices.empty()) continue;
        streamedBuffers_[k][frame_].DrawIndexed(batch.indices.size());
        ++drawCalls;
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Depth writes must come back on, since glClear leaves the depth buffer untouched while they
    // are masked.
    glDepthMask(GL_TRUE);
    return drawCalls;
}

}  // namespace Engine
