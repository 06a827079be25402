#pragma once

namespace Platform {

namespace Render {
// Makes the render components known to scene files: "Camera", "MeshRenderer", "Light",
// "ParticleSystem", "ColorGrading" and "RenderEnvironment".
void RegisterComponents();
}  // namespace Render

}  // namespace Platform
