#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The answer to one path request. Made by the path service, handed to the requester's callback,
// and kept by whoever claims it: a claimed path stays valid and unchanged until its owner
// releases it (the shared pointer keeps the memory; the claims say who still reads it).
class Path {
public:
    // The search failed: no grid, no walkable cell near an end, or no way between the two.
    bool error = false;
    std::string errorLog;
    // From the start to the end, smoothed for walking, on the grid's ground height.
    std::vector<glm::vec3> vectorPath;
    // The points as requested.
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f};

    void Claim(const void* owner);
    // Releasing a path the owner has not claimed is a programming error and logged.
    void Release(const void* owner);
    bool IsClaimed() const { return !_claims.empty(); }
    bool IsClaimedBy(const void* owner) const;

private:
    std::vector<const void*> _claims;
};

using PathPtr = std::shared_ptr<Path>;

}  // namespace Platform
