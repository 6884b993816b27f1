/*
 * Checks the mesh builders, the mesh renderer and the camera against numbers that can be worked
 * out by hand. The mesh tests need no engine: they build shapes and inspect the vertex, normal,
 * colour and index arrays directly. The renderer and camera tests run on a fixture that owns a
 * headless engine, create game objects in it, and read results back after changing transforms or
 * settings. No test steps the engine again after such a change, so bounds and camera mappings have
 * to be current as soon as a setter returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/HeadlessEngine.h"

using namespace Engine;

namespace {

// Compares component by component and carries on after a mismatch, so one call can report up to
// three failures. A failure is reported at these lines rather than at the caller's, which is why
// loops over cases add a SCOPED_TRACE.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One shape with the corners its local bounds must reach; the name only labels failures.
struct BuilderCase {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    Vector3 min;
    Vector3 max;
};

TEST(MeshBuilderTest, EveryBuilderFillsItsBoxWithOutwardFacingTriangles) {
    const BuilderCase cases[] = {
        {"box", MeshBuilder::Box({2, 0.2f, 1}), {-1, -0.1f, -0.5f}, {1, 0.1f, 0.5f}},
        {"cylinder", MeshBuilder::Cylinder(1.0f, 0.4f, 0.1f, 16), {-1, -0.2f, -1}, {1, 0.2f, 1}},
        {"sharp cylinder", MeshBuilder::Cylinder(1.0f, 0.4f, 0.0f, 16), {-1, -0.2f, -1}, {1, 0.2f, 1}},
        {"dome", MeshBuilder::Dome(1.0f, 0.6f, 16, 6), {-1, 0, -1}, {1, 0.6f, 1}},
        {"sphere", MeshBuilder::Sphere(0.5f, 16, 8), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        // Widest where (1 + 0.1 sin 4a) cos a peaks, near a = 0.23: 1.051.
        {"wavy disc",
         MeshBuilder::WavyDisc(1.0f, 0.1f, 4, 0.1f, 64),
         {-1.051f, -0.15f, -1.051f},
         {1.051f, 0.15f, 1.051f}},
        {"disc", MeshBuilder::Disc(1.0f, 0.0f, 16), {-1, 0, -1}, {1, 0, 1}},
        {"quad", MeshBuilder::Quad({2, 1}), {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"ring", MeshBuilder::Disc(1.0f, 0.5f, 16), {-1, 0, -1}, {1, 0, 1}},
        {"lathed cone",
         MeshBuilder::Lathe(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 2}}, 16),
         {-1, 0, -1},
         {1, 2, 1}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        // The tolerance is wider than the default because 1.051 is rounded: the peak is nearer
        // 1.0512, already more than 1e-4 away.
        ExpectNear(m.LocalBounds().Min(), c.min, 2e-3f);
        ExpectNear(m.LocalBounds().Max(), c.max, 2e-3f);
        // The loop below reads normals by vertex index, so a shorter array has to stop the test
        // here.
        ASSERT_EQ(m.Normals().size(), m.Vertices().size());
        ASSERT_GT(m.TriangleCount(), 0u);
        int inward = 0, degenerate = 0;
        for (std::size_t t = 0; t < m.Indices().size(); t += 3) {
            const Vector3& a = m.Vertices()[m.Indices()[t]];
            const Vector3& b = m.Vertices()[m.Indices()[t + 1]];
            const Vector3& d = m.Vertices()[m.Indices()[t + 2]];
            // The order of the corners decides which way this points. With a = (0, 0, 0), b = (0,
            // 0, 1) and d = (1, 0, 0) it is (0, 1, 0), so that triangle faces up.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            // The cross product is twice the triangle's area, so this catches areas below 5e-7,
            // whose direction would be mostly rounding error.
            if (face.SqrMagnitude() < 1e-12f) {
                ++degenerate;  // a wasted triangle: poles must not make any
                continue;
            }
            // The sum is not normalised, since only the sign of the dot product counts. Summing
            // the three corners lets a smooth normal lean away from the flat face without being
            // taken for a wrong winding.
            const Vector3 n = m.Normals()[m.Indices()[t]] + m.Normals()[m.Indices()[t + 1]] +
                              m.Normals()[m.Indices()[t + 2]];
            if (Vector3::Dot(face, n) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(degenerate, 0);
        for (const Vector3& n : m.Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-3f);
    }
}

// Every vertex is shaded and uploaded each time its mesh is drawn: a lathe repeats none, neither at
// the seam nor at a flat pole.
TEST(MeshBuilderTest, LathesRepeatNoVertex) {
    const std::pair<const char*, std::shared_ptr<const Mesh>> cases[] = {
        {"cylinder", MeshBuilder::Cylinder(1.0f, 0.4f, 0.1f, 16)},
        {"sharp cylinder", MeshBuilder::Cylinder(1.0f, 0.4f, 0.0f, 16)},
        {"dome", MeshBuilder::Dome(1.0f, 0.6f, 16, 6)},
        {"sphere", MeshBuilder::Sphere(0.5f, 16, 8)},
        {"disc", MeshBuilder::Disc(1.0f, 0.0f, 16)},
        {"ring", MeshBuilder::Disc(1.0f, 0.5f, 16)},
    };
    for (const auto& [name, mesh] : cases) {
        SCOPED_TRACE(name);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        int repeated = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                // Position and normal must both match to count as a repeat. A hard edge needs two
                // vertices in one place with different normals, and those are allowed.
                repeated += Vector3::Distance(v[i], v[j]) < 1e-5f && Vector3::Distance(n[i], n[j]) < 1e-5f;
            }
        }
        EXPECT_EQ(repeated, 0);
    }
    // The flat disc is its rim and one centre.
    EXPECT_EQ(MeshBuilder::Disc(1.0f, 0.0f, 16)->Vertices().size(), 17u);
}

TEST(MeshBuilderTest, ALatheColoursEachRingAsItsProfilePoint) {
    // The points are (radius, height): from the axis out along the bottom, up the side and back to
    // the axis at the top, which gives a closed cylinder of radius 1 and height 1.
    const Vector2 profile[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color rings[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};
    const auto mesh = MeshBuilder::Lathe(profile, 8, rings);
    ASSERT_EQ(mesh->Colors().size(), mesh->Vertices().size());
    for (std::size_t i = 0; i < mesh->Vertices().size(); ++i) {
        const Vector3& p = mesh->Vertices()[i];
        const bool axis = std::abs(p.x) < 1e-6f && std::abs(p.z) < 1e-6f;
        // Recovers the profile index from the position. The rim gives 1 at the bottom and 2 at the
        // top; on the axis the bottom becomes 1 - 1 = 0 and the top 2 + 1 = 3. So a vertex at (1,
        // 1, 0) must be blue, rings[2].
        const int ring = (p.y > 0.5f ? 2 : 1) + (axis ? (p.y > 0.5f ? 1 : -1) : 0);
        EXPECT_EQ(mesh->Colors()[i], rings[ring]) << i;
    }
}

// A picture laid on a box or a quad fills each face once, reads the right way round from outside (not
// mirrored: in the engine's left-handed view, right = up x forward for a viewer looking at the face),
// and stands upright on the side faces.
TEST(MeshBuilderTest, BoxesAndQuadsHoldAWholePictureOnEachFace) {
    for (const auto& mesh : {MeshBuilder::Box({2, 1, 3}), MeshBuilder::Quad({2, 1})}) {
        const Mesh& m = *mesh;
        ASSERT_EQ(m.Uvs().size(), m.Vertices().size());
        // Takes each run of four vertices as one face, so a builder has to keep the corners of a
        // face together and share none between faces.
        for (std::size_t face = 0; face < m.Vertices().size(); face += 4) {
            SCOPED_TRACE(face);
            // Finds a corner by its texture coordinates, whatever order the builder emits them in.
            // The comparison is exact, so they must be precisely 0 or 1. If none matches, the
            // failure is recorded and the zero vector only lets the test go on.
            auto corner = [&](float u, float v) {
                for (std::size_t i = face; i < face + 4; ++i) {
                    if (m.Uvs()[i].x == u && m.Uvs()[i].y == v) return m.Vertices()[i];
                }
                ADD_FAILURE() << "no corner at " << u << ", " << v;
                return Vector3::Zero();
            };
            const Vector3 origin = corner(0, 0), across = corner(1, 0) - origin, up = corner(0, 1) - origin;
            // The fourth corner must complete the parallelogram; otherwise the picture would be
            // skewed.
            EXPECT_NEAR((corner(1, 1) - origin - across - up).Magnitude(), 0.0f, 1e-5f);
            const Vector3 n = m.Normals()[face];
            // For a face with normal (0, 0, -1) the viewer looks along (0, 0, 1). With up = (0, 1,
            // 0) the cross product is (1, 0, 0), so u has to grow towards +x.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(up, -n), across), 0.0f);
            // Top and bottom faces have no upright direction, so they are left out.
            if (std::abs(n.y) < 0.5f) {
                EXPECT_GT(up.y, 0.0f);
            }
        }
    }
}

TEST(MeshTest, MalformedArraysAreRefused) {
    // Two indices make no whole triangle; in the next line the index 1 points past the only
    // vertex.
    EXPECT_THROW(Mesh({{0, 0, 0}}, {}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(Mesh({{0, 0, 0}}, {}, {0, 0, 1}), std::invalid_argument);
    // Normals, and further down colours and texture coordinates, must match the vertices in
    // number: here one is given for two.
    EXPECT_THROW(Mesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}}, {}), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Cylinder(1, 1, 0, 2), std::invalid_argument);
    // A single profile point spans no surface. The last check passes one ring colour for two
    // profile points.
    EXPECT_THROW(MeshBuilder::Lathe(std::vector<Vector2>{{1, 0}}, 8), std::invalid_argument);
    EXPECT_THROW(Mesh({{0, 0, 0}, {1, 0, 0}}, {}, {}, {Color::White()}), std::invalid_argument);
    EXPECT_THROW(Mesh({{0, 0, 0}, {1, 0, 0}}, {}, {}, {}, {{0, 0}}), std::invalid_argument);
    const Color oneColour[] = {Color::White()};
    EXPECT_THROW(MeshBuilder::Lathe(std::vector<Vector2>{{0, 0}, {1, 0}}, 8, oneColour),
                 std::invalid_argument);
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine, already
// stepped once.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() { engine_.Step(); }
    TestSupport::HeadlessEngine engine_;
};

TEST_F(RendererTest, BoundsFollowPositionScaleRotationAndParents) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("slab", parent.GetTransform());
    auto& renderer = child.AddComponent<MeshRenderer>(MeshBuilder::Box({2, 0.5f, 1}));
    child.GetTransform().SetLocalPosition({0, 1, 0});

    // The parent's scale of 2 applies to the child's offset as well as its size: y is 0 + 2 * 1 =
    // 2, and the box 2 x 0.5 x 1 becomes 4 x 1 x 2.
    Bounds b = renderer.Bounds();
    ExpectNear(b.center, {10, 2, 0});
    ExpectNear(b.Size(), {4, 1, 2});

    child.GetTransform().SetLocalScale({1, 3, 1});
    // The scales multiply: 0.5 * 3 * 2 = 3 in height.
    ExpectNear(renderer.Bounds().Size(), {4, 3, 2});

    child.GetTransform().SetLocalScale({1, 1, 1});
    child.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // the slab stands on its edge
    b = renderer.Bounds();
    ExpectNear(b.Size(), {1, 4, 2});

    child.GetTransform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    // Comes to about 4.243, with the last factor being the parent's scale. The height stays 0.5 *
    // 2 = 1.
    const float diagonal = (2.0f + 1.0f) * std::sqrt(0.5f) * 2.0f;  // both edges projected on x and z
    ExpectNear(renderer.Bounds().Size(), {diagonal, 1, diagonal}, 1e-3f);
}

TEST_F(RendererTest, RendererWithoutMeshHasEmptyBoundsAtItsObject) {
    GameObject& o = GameObject::Create("o");
    o.GetTransform().SetPosition({1, 2, 3});
    const Bounds b = o.AddComponent<MeshRenderer>().Bounds();
    ExpectNear(b.center, {1, 2, 3});
    ExpectNear(b.Size(), Vector3::Zero());
}

TEST_F(RendererTest, InstantiatedRendererSharesTheMeshAndTheTextureAndKeepsTheColour) {
    GameObject& o = GameObject::Create("o");
    auto mesh = MeshBuilder::Sphere(1);
    auto picture = std::make_shared<const Engine::Sprite>("p", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    o.AddComponent<MeshRenderer>(mesh, Color(1, 0, 0)).SetTexture(picture);
    GameObject& copy = Instantiate(o);
    // Comparing shared pointers tests identity, so an equal copy of the mesh would fail; the same
    // goes for the texture below.
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetMesh(), mesh);
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetColor(), Color(1, 0, 0));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetTexture(), picture);
}

TEST_F(RendererTest, CameraMapsItsVisibleBoxOntoTheScreenAndBack) {
    GameObject& o = GameObject::Create("camera");
    o.GetTransform().SetPosition({0, 3, -10});
    Camera::Settings s;
    // This is half the visible height: 8 units fill 1920 pixels, 240 pixels to a unit, and the
    // width is 8 * 0.5625 = 4.5 units.
    s.orthographicSize = 4;
    auto& camera = o.AddComponent<Camera>(s);
    const float w = 1080, h = 1920;  // aspect 0.5625: half width 2.25
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The z of a screen point is the distance in front of the camera, which makes the mapping
    // reversible. For the last case x = 540 + 2.25 * 240 = 1080, y = 960 + 4 * 240 = 1920 and z =
    // -9 + 10 = 1.
    const Case cases[] = {
        {{0, 3, 0}, {540, 960, 10}},        // centre of view, 10 in front
        {{0, 7, 0}, {540, 1920, 10}},       // top edge: one orthographic size up
        {{0, -1, 5}, {540, 0, 15}},         // bottom edge, further away
        {{-2.25f, 3, 0}, {0, 960, 10}},     // left edge
        {{2.25f, 7, -9}, {1080, 1920, 1}},  // top right
    };
    for (const Case& c : cases) {
        ExpectNear(camera.WorldToScreenPoint(c.world, w, h), c.screen, 1e-2f);
        ExpectNear(camera.ScreenToWorldPoint(c.screen, w, h), c.world, 1e-4f);
    }
    // Rotated half a turn about y, the camera looks along -z and sees +x on its left.
    o.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    // One unit is 240 pixels, so x is 540 - 240 = 300, left of centre.
    ExpectNear(camera.WorldToScreenPoint({1, 3, -20}, w, h), {540 - 1 / 4.5f * 1080, 960, 10}, 1e-2f);
    EXPECT_THROW(camera.SetOrthographicSize(0), std::invalid_argument);
}

TEST_F(RendererTest, ABackgroundGradientIsOffUntilSetAndRefusedOutsideZeroToOne) {
    auto& camera = GameObject::Create("camera").AddComponent<Camera>();
    EXPECT_EQ(camera.BackgroundGradient(), 0.0f);
    camera.SetBackgroundGradient(1.0f);
    // NaN is false in every ordered comparison, so a test for "below 0 or above 1" alone would let
    // it through.
    for (const float bad : {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(camera.SetBackgroundGradient(bad), std::invalid_argument) << bad;
    }
    // A refused value must leave the earlier one in place.
    EXPECT_EQ(camera.BackgroundGradient(), 1.0f);
}

TEST_F(RendererTest, ViewProjectionAgreesWithTheViewport) {
    GameObject& o = GameObject::Create("camera");
    o.GetTransform().SetPosition({1, 2, -10});
    o.GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
    auto& camera = o.AddComponent<Camera>();
    const float aspect = 0.5f;
    const auto m = camera.ViewProjectionMatrix(aspect);
    const Vector3 p{0.5f, 3, 4};
    // The matrix is stored column by column, so one row is found at every fourth element and the
    // translation at 12 to 14.
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const Vector3 v = camera.WorldToViewportPoint(p, aspect);
    EXPECT_NEAR(x, v.x * 2 - 1, 1e-4f);
    EXPECT_NEAR(y, v.y * 2 - 1, 1e-4f);
    const float n = camera.NearClipPlane(), f = camera.FarClipPlane();
    // Depth runs linearly from -1 at the near plane to 1 at the far plane; halfway between them
    // gives 0. With m[15] equal to 1 the results above need no division by w.
    EXPECT_NEAR(z, 2 * (v.z - n) / (f - n) - 1, 1e-4f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST_F(RendererTest, MainCameraIsTheEnabledOneOfLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera::Settings back;
    back.depth = 1;
    auto& first = GameObject::Create("a").AddComponent<Camera>(back);
    auto& second = GameObject::Create("b").AddComponent<Camera>();
    // The camera created later wins, so depth decides and not the order of creation.
    EXPECT_EQ(Camera::Main(), &second);
    // Deactivating the object is enough to take its camera out of the choice.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
}

}  // namespace
