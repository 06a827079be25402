/*
 * GLSL text for every stage the renderer compiles. The mesh, shadow, particle and line vertex
 * stages take positions to world space, or receive them there, and project them with
 * uViewProjection. Sky and grading share one attribute-free vertex stage, while the overlay maps
 * pixels to clip space itself. Stages join by name: each fragment input needs a vertex output of
 * the same name and type, so rename both together.
 */
#include "platform/render/GlShaders.hpp"

namespace Platform::GlShaders {

// An attribute holds at most four floats, so the model matrix arrives as four columns and the
// normal matrix as three. The transformed normal may have any length here, since the fragment
// stage normalises it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vColor;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = aColor * iColor.rgb;
    gl_Position = uViewProjection * world;
}
)";

// uToLight must be a unit vector pointing from the surface to the light, the reverse of the
// light's travel. uFog holds start, end and an on switch: with start 10 and end 30, a point 20
// away is half fog colour. The 0.001 floor avoids dividing by zero when start equals end.
const char* const kMeshFragment = R"(
in vec3 vColor;
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float lambert = max(dot(n, uToLight), 0.0);
    vec3 color = vColor * (uAmbient + uLightColor * lambert);
    if (uFog.z > 0.5) {
        float distance = length(vWorld - uCameraPosition);
        color = mix(color, uFogColor, clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(color, 1.0);
}
)";

// The corner's x and y become world X and Z, so the quad lies flat: corner (1, -1) with iDisc.w =
// 2 lands at centre + (2, 0, -2).
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = iOpacity;
    vec3 world = iDisc.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iDisc.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(
in vec2 vCorner;
in float vOpacity;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    fragColor = vec4(0.0, 0.0, 0.0, vOpacity * (1.0 - smoothstep(0.25, 1.0, d)));
}
)";

// aPosition is the billboard corner already placed in the world; aCorner only feeds the round
// falloff.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Discarded fragments write neither colour nor depth, which spares the nearly invisible rim.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, d));
    if (alpha <= 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Vertex ids 0, 1 and 2 give clip positions (-1, -1), (3, -1) and (-1, 3). The triangle overhangs
// the screen, and vUv runs from 0 to 1 over the visible part.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The blend follows height on the screen, not the view direction, so a camera tilt can only show
// through the two colours.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uTop, clamp(vUv.y, 0.0, 1.0)), 1.0); }
)";

const char* const kGradingFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec3 uBalance;
out vec4 fragColor;
void main() { fragColor = vec4(clamp(texture(uScene, vUv).rgb * uBalance, 0.0, 1.0), 1.0); }
)";

// Y is flipped because pixels count downwards: on a 400 × 200 screen, (100, 50) becomes (-0.5,
// 0.5).
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace Platform::GlShaders
