/*
 * Builds small meshes with the composer and checks winding, placement, colours and the fit to a
 * height on the finished mesh. Parts or triangles are added first, then the whole is smoothed or
 * scaled, and Build comes last and hands out the mesh that the checks read.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshComposer.h"

namespace {

using Engine::Color;
using Engine::MeshComposer;
using Engine::Vector3;

// Unnormalised normal of one triangle; its direction follows from the index order, so swapping two
// indices flips its sign.
Vector3 FaceNormal(const Engine::Mesh& m, std::size_t triangle) {
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    const Vector3 a = v[i[3 * triangle]], b = v[i[3 * triangle + 1]], c = v[i[3 * triangle + 2]];
    return Vector3::Cross(b - a, c - a);
}

TEST(MeshComposerTest, TrianglesAreWoundToFaceTheSideAsked) {
    for (const Vector3& outside : {Vector3::Up(), -Vector3::Up()}) {
        MeshComposer m;
        const auto a = m.AddVertex({0, 0, 0}), b = m.AddVertex({1, 0, 0}), c = m.AddVertex({0, 0, 1});
        // For a, b, c the cross product is (0, -1, 0), so this call has to reorder its indices
        // when the upper side is asked for, and the next call when the lower one is.
        m.AddTriangle(a, b, c, outside);
        m.AddTriangle(a, c, b, outside);  // either order given
        m.SmoothNormals();
        const auto mesh = m.Build();
        for (std::size_t t = 0; t < 2; ++t)
            EXPECT_GT(Vector3::Dot(FaceNormal(*mesh, t), outside), 0) << outside.y;
        EXPECT_NEAR(Vector3::Dot(mesh->Normals()[0], outside), 1.0f, 1e-5f);
    }
}

TEST(MeshComposerTest, PartsKeepTheirPlaceAndColourAndTheWholeFitsTheHeightAsked) {
    MeshComposer m;
    const auto box = Engine::MeshBuilder::Box({1, 1, 1});
    m.Append(*box, {0, 0, 0}, Engine::Quaternion::Identity(), Vector3::One(), Color(1, 0, 0));
    m.Append(*box, {3, 2, 0}, Engine::Quaternion::Identity(), {1, 0.5f, 1}, Color(0, 1, 0));
    // The scale in y is 0.3 / 2.75, about 0.109; the second box, halved and raised by 2, spans
    // 1.75 to 2.25.
    m.FitHeight(0.3f);
    const auto mesh = m.Build();
    ASSERT_EQ(mesh->Vertices().size(), 2 * box->Vertices().size());
    EXPECT_EQ(mesh->Indices().size(), 2 * box->Indices().size());
    // From -0.5 to 2.25 before; exactly 0.3 tall and centred after.
    EXPECT_NEAR(mesh->LocalBounds().Size().y, 0.3f, 1e-6f);
    EXPECT_NEAR(mesh->LocalBounds().center.y, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh->LocalBounds().Size().x, 4.0f, 1e-6f);  // across: untouched
    EXPECT_EQ(mesh->Colors().front().r, 1.0f);
    EXPECT_EQ(mesh->Colors().back().g, 1.0f);
    // The second part's indices point at its own vertices.
    EXPECT_GE(mesh->Indices().back(), box->Vertices().size());
    // Normals stay unit length after the squash.
    for (const Vector3& n : mesh->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
}

}  // namespace
