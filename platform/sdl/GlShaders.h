#pragma once

namespace Engine {

/// The renderer's shader programs, compiled and linked once its GL context is current, with the
/// locations of their uniforms. Private to the window backend: GL names are plain numbers here so that
/// this header needs no GL header. Throws std::runtime_error with the driver's log when a program does
/// not compile or link.
class GlShaders {
public:
    GlShaders();
    ~GlShaders();
    GlShaders(const GlShaders&) = delete;
    GlShaders& operator=(const GlShaders&) = delete;

    /// The sky: one triangle over the screen, a vertical gradient between two colours.
    unsigned background = 0;
    int backgroundBottom = -1, backgroundTop = -1;
    /// Lit meshes in world space: opaque ones (no alpha interpolated) and see-through ones.
    unsigned opaqueMesh = 0, mesh = 0;
    int opaqueMeshViewProjection = -1, meshViewProjection = -1;
    /// UI in pixels: text through the distance-field atlas, and plain filled shapes.
    unsigned ui = 0, uiSolid = 0;
    int uiScreen = -1, uiAtlas = -1, uiSolidScreen = -1;
    /// Pictures: textured meshes in world space, already lit, and UI images in pixels, each tinted by its
    /// vertices' colour.
    unsigned texturedMesh = 0, uiPicture = 0;
    int texturedMeshViewProjection = -1, texturedMeshTexture = -1, uiPictureScreen = -1,
        uiPictureTexture = -1;
};

}  // namespace Engine
