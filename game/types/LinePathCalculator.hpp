#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Morlun::Types {

// A polyline read as a function of X: for a distance measured along X from the first point, the
// interpolated point of the segment it falls in. The banner derives its height from the screen
// width with it (BannerHeightPath).
class LinePathCalculator {
public:
    explicit LinePathCalculator(std::vector<glm::vec3> path);

    // The banner's points, (screen width, banner height) in x and y.
    static std::vector<glm::vec3> BannerHeightPath();

    const std::vector<glm::vec3>& Path() const { return _path; }
    // The sum of the straight 3D distances between consecutive points.
    float Length() const { return _length; }

    // The point at `distance` along X, and in forwardDirection the unit vector pointing back along
    // its segment. At or beyond the polyline's X extent: the zero vector and (0, 0, 1).
    glm::vec3 GetPointAtDistanceX(float distance, glm::vec3& forwardDirection) const;

private:
    std::vector<glm::vec3> _path;
    float _length = 0.0f;
};

}  // namespace Morlun::Types
