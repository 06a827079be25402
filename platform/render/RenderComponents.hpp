#pragma once

namespace Platform {

// Makes the render components known to scene files: "Camera", "MeshRenderer", "Light",
// "ParticleSystem", "ColorGrading" and "RenderEnvironment".
void RegisterRenderComponents();

}  // namespace Platform
