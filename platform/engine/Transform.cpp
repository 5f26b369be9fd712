/*
 * Keeps the object tree and converts between local and world space. Only local values are stored;
 * world position, rotation and scale are worked out on each call by walking up the parents, so
 * moving a parent moves its descendants with no update pass. SetParent ties the two halves
 * together: it reads the world values, relinks the object, then solves for new local values under
 * the new parent.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace engine {

namespace {
// A zero scale has no inverse; giving 0 keeps infinities and NaN out of stored positions and
// scales.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
Vector3 DivideScale(Vector3 a, Vector3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

Transform* Transform::parent() const {
    auto p = parent_.lock();
    return p ? p->transform() : nullptr;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)]->transform();
}

// Takes one segment per round. An empty path returns this transform, and "a/" finds the same as
// "a". The first child with a matching name wins with no backtracking: if two children are called
// "a" and only the second has "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name() == segment) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

// Starts at this transform, so it counts as its own child; SetParent relies on that to refuse an
// object as its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    Transform* p = parent();
    if (!p || !gameObject()) return 0;
    const auto& siblings = p->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

// Does nothing for a root, which has no sibling list here.
void Transform::SetSiblingIndex(int index) {
    Transform* p = parent();
    if (!p || !gameObject()) return;
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == gameObject(); });
    if (it == siblings.end()) return;
    // Holds a strong reference across the erase, since the list may own the last one.
    auto self = *it;
    siblings.erase(it);
    // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // Clamping lets SetAsLastSibling pass the largest int.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// Leaves the object in neither a parent's list nor the scene's roots, so SetParent must link it
// again at once.
void Transform::DetachFromParentOrScene() {
    GameObject* self = gameObject();
    if (auto p = parent_.lock()) {
        auto& siblings = p->transform()->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == self; }),
                       siblings.end());
        parent_.reset();
    } else {
        SceneManager::RemoveRoot(self);
    }
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (!self || self->IsDestroyed()) {
        Debug::LogError("SetParent: the object is destroyed");
        return false;
    }
    // Setting the same parent again succeeds and keeps the sibling order.
    if (newParent == parent()) return true;
    if (newParent && (!newParent->gameObject() || newParent->gameObject()->IsDestroyed() || newParent->IsDestroyed())) {
        Debug::LogError("SetParent: the new parent of '" + self->name() + "' is destroyed");
        return false;
    }
    // A cycle would make the upward walks, such as root(), loop without end.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + self->name() + "' cannot become a child of itself or of its descendant");
        return false;
    }
    // Read before detaching, because these values depend on the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    // Keeps the object alive while no parent or scene list holds it.
    std::shared_ptr<GameObject> keep = self->SharedFromThis();
    DetachFromParentOrScene();
    if (newParent) {
        newParent->children_.push_back(keep);
        parent_ = newParent->gameObject()->SharedFromThis();
        // Only roots carry the persistence mark; a child belongs to its root's scene.
        keep->persistent_ = false;
    } else {
        keep->persistent_ = false;
        SceneManager::AddRoot(keep);
    }
    if (worldPositionStays) {
        // Must follow the relinking: the setters convert through the new parent.
        set_position(worldPosition);
        set_rotation(worldRotation);
        // World scale 2 under a parent of scale 4 becomes local 0.5. Scales combine per axis and
        // ignore rotation, so the result is approximate under rotated, unevenly scaled parents.
        localScale_ = newParent ? DivideScale(worldScale, newParent->lossyScale()) : worldScale;
    }
    keep->RefreshActiveInHierarchy();
    return true;
}

// Applies scale, then rotation, then offset, and repeats this in each parent up to the root.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes the parents from the root down, then this object's offset, rotation and scale in that
// order. An axis with zero scale yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return DivideScale(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::set_rotation(Quaternion q) {
    Transform* p = parent();
    localRotation_ = (p ? p->rotation().Inverse() * q : q).Normalized();
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

}  // namespace engine
