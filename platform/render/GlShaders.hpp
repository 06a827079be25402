#pragma once

// Shader sources of the GL renderer, without their version line (GlProgram adds it). Attribute
// locations are fixed in the sources so that vertex arrays can be set up without asking.
namespace Platform::GlShaders {

// Lit meshes, one instance per renderer: locations 0-2 per vertex, 3-10 per instance.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft round contact shadows: a unit quad per instance.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Particle billboards and debug lines: world positions with a colour (and a quad corner).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// A triangle covering the screen, from gl_VertexID alone.
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
extern const char* const kGradingFragment;
// The interface overlay in pixels from the top-left.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace Platform::GlShaders
