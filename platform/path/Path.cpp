/*
 * Keeps a path's claims as a plain list of owner pointers: claiming twice adds two entries and a
 * release removes one, so claims and releases must balance.
 */
#include "platform/path/Path.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>

namespace Platform {

void Path::Claim(const void* owner) {
    _claims.push_back(owner);
}

void Path::Release(const void* owner) {
    auto it = std::find(_claims.begin(), _claims.end(), owner);
    if (it == _claims.end()) {
        Log::Error("Path released by an owner that never claimed it");
        return;
    }
    _claims.erase(it);
}

bool Path::IsClaimedBy(const void* owner) const {
    return std::find(_claims.begin(), _claims.end(), owner) != _claims.end();
}

}  // namespace Platform
