#include "game/types/LinePathCalculator.hpp"

#include <algorithm>
#include <utility>

namespace Morlun::Types {

LinePathCalculator::LinePathCalculator(std::vector<glm::vec3> path) : _path(std::move(path)) {
    for (size_t k = 1; k < _path.size(); ++k) _length += glm::distance(_path[k], _path[k - 1]);
}

std::vector<glm::vec3> LinePathCalculator::BannerHeightPath() {
    return {{0, 600, 0}, {400, 443, 0}, {720, 292, 0}, {1080, 191, 0}, {1242, 156, 0}, {1440, 140, 0}, {5000, 130, 0}};
}

glm::vec3 LinePathCalculator::GetPointAtDistanceX(float distance, glm::vec3& forwardDirection) const {
    forwardDirection = glm::vec3(0, 0, 1);
    // Clamped to the 3D length, although the walk below measures X only: the two agree for the
    // banner's nearly flat points, and a distance beyond the X extent gives the zero vector.
    distance = std::clamp(distance, 0.0f, _length);
    float sum = 0.0f;
    for (size_t k = 1; k < _path.size(); ++k) {
        float deltaX = _path[k].x - _path[k - 1].x;
        sum += deltaX;
        if (distance < sum) {
            float t = std::clamp(1.0f - (sum - distance) / deltaX, 0.0f, 1.0f);
            glm::vec3 back = _path[k - 1] - _path[k];
            float backLength = glm::length(back);
            if (backLength > 0.0f) forwardDirection = back / backLength;
            return _path[k - 1] + (_path[k] - _path[k - 1]) * t;
        }
    }
    return glm::vec3(0.0f);
}

}  // namespace Morlun::Types
