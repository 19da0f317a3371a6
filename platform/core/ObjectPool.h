// The object pool: copies of template objects handed out and taken back, so busy effects and
// customers reuse objects instead of being made and destroyed over and over.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace lh {

class SceneObject;

// Hands out copies of templates. A copy given back is deactivated and kept for the next Take of the
// same template, which places it and activates it again (so its OnEnable sees the new pose); a fresh
// copy is made with World::Instantiate when none is free. Copies given back stay under their last
// parent; one destroyed meanwhile (with its parent, or by a scene unload) is skipped.
//
// Only copies the pool made may be given back. Anything else is refused with an error line and left
// exactly as it was: deactivating a stranger would hide an object the pool could never hand out again.
class ObjectPool : public Service {
  public:
    // A copy of the template under `parent` (null = a root) at the template's local position, rotation
    // and scale. Null when the template is null or destroyed.
    SceneObject* Take(const SceneObject* original, SceneObject* parent);
    // A copy of the template at a world position and rotation, under `parent` (null = a root), with the
    // template's local scale.
    SceneObject* Take(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                      SceneObject* parent = nullptr);
    // Takes a copy back: deactivates it and keeps it for reuse. Giving back a copy already in the pool
    // does nothing and succeeds; a null or destroyed object is ignored (false); an object the pool did
    // not make is refused (false, with an error line, untouched).
    bool Give(SceneObject* object);

    // How many given-back copies of the template wait for reuse (destroyed ones not counted).
    int FreeCount(const SceneObject* original) const;
    // True when the pool made this object.
    bool IsPooled(const SceneObject* object) const;

  private:
    // The copies of one template.
    struct Shelf {
        Ref<SceneObject> original;  // to tell a new object at a reused address from the template
        std::vector<Ref<SceneObject>> free;
    };
    // What the pool knows about one copy it made.
    struct Copy {
        Ref<SceneObject> self;
        const SceneObject* original = nullptr;
        bool free = false;
    };

    SceneObject* TakeFree(const SceneObject* original);
    Shelf& ShelfFor(const SceneObject* original);
    const Copy* Find(const SceneObject* object) const;
    void Forget();

    std::unordered_map<const SceneObject*, Shelf> _shelves;
    std::unordered_map<const SceneObject*, Copy> _copies;
    std::size_t _forgetAt = 64;  // copy count at which destroyed entries are next swept out
};

}  // namespace lh
