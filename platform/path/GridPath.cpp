/*
 * Keeps the claims on a path as a list of owner pointers, which are compared but never
 * dereferenced.
 */
#include "platform/path/GridPath.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>

namespace Platform {

void GridPath::Claim(const void* owner) {
    _claims.push_back(owner);
}

void GridPath::Release(const void* owner) {
    auto it = std::find(_claims.begin(), _claims.end(), owner);
    if (it == _claims.end()) {
        Log::Error("Path released by an owner that never claimed it");
        return;
    }
    // Erases one entry, so an owner that claimed twice must release twice.
    _claims.erase(it);
}

bool GridPath::IsClaimedBy(const void* owner) const {
    return std::find(_claims.begin(), _claims.end(), owner) != _claims.end();
}

}  // namespace Platform
