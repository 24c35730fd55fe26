/*
 * Keeps the tree of elements that screens are built from. A parent owns its children through
 * unique_ptr, and mParent points back up without owning. World values are worked out on demand by
 * walking up the parents, with just the local transform cached. Changes that affect the picture
 * end in MarkChanged, which makes the composed images above stale and tells the stage. Moves
 * within the tree must also keep three things in step: the stage pointer of the whole subtree, the
 * pointer part counts of the ancestors, and the stage's knowledge of what was hidden or removed.
 */
#include "platform/elements/Element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/core/MyLogger.h"
#include "platform/elements/Stage.h"

namespace platform {

namespace {
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
}

Element::Element(std::string name) : mName(std::move(name)), mLifetime(std::make_shared<char>()) {}

// Children still held are destroyed after this body, so the stage hears of an element before its
// descendants. An element that was detached first has no stage and reports nothing here.
Element::~Element() {
    if (mStage != nullptr) {
        mStage->OnElementDestroyed(*this);
    }
}

void Element::SetName(std::string name) {
    mName = std::move(name);
}

std::string Element::Path() const {
    std::string path = mName;
    for (const Element* up = mParent; up != nullptr; up = up->mParent) {
        path = up->mName + "/" + path;
    }
    return path;
}

// ------------------------------------------------------------- hierarchy

Element& Element::AddChild(std::string name) {
    return AddChild(std::make_unique<Element>(std::move(name)));
}

// The child must not be null. The reference is taken before the move because child is empty
// afterwards. The count it brings is added to this element and its ancestors, and its whole
// subtree takes over this element's stage, which may be none.
Element& Element::AddChild(std::unique_ptr<Element> child) {
    Element& added = *child;
    child->mParent = this;
    CountPointerPartsInTree(added.mPointerPartsInTree);
    mChildren.push_back(std::move(child));
    added.AttachTo(mStage);
    MarkChanged();
    return added;
}

// Hands ownership to the caller, or returns null when the element is not a direct child. Dropping
// the result destroys the subtree.
std::unique_ptr<Element> Element::DetachChild(Element& child) {
    const auto it = std::find_if(mChildren.begin(), mChildren.end(),
                                 [&child](const auto& owned) { return owned.get() == &child; });
    if (it == mChildren.end()) {
        return nullptr;
    }
    std::unique_ptr<Element> detached = std::move(*it);
    mChildren.erase(it);
    CountPointerPartsInTree(-detached->mPointerPartsInTree);
    MarkChanged();
    detached->mParent = nullptr;
    // AttachTo clears the pointer, so the old stage is kept aside to be told. This is the notice
    // it gets for the subtree, since the destructors find no stage later.
    Stage* oldStage = detached->mStage;
    detached->AttachTo(nullptr);
    if (oldStage != nullptr) {
        oldStage->OnElementDeactivated(*detached);
    }
    return detached;
}

// An element without a parent is refused, because there is no owning pointer here to take over.
// Moving it under itself or a descendant is refused too, as that would close a loop. Naming the
// present parent just moves the element to the end of its siblings.
bool Element::SetParent(Element& newParent) {
    if (mParent == nullptr || &newParent == this || IsAncestorOf(newParent)) {
        return false;
    }
    if (mParent == &newParent) {
        SetAsLastSibling();
        return true;
    }
    Element& oldParent = *mParent;
    const auto it = std::find_if(oldParent.mChildren.begin(), oldParent.mChildren.end(),
                                 [this](const auto& owned) { return owned.get() == this; });
    // Holds the element between the two lists; erasing the entry while it still owned the element
    // would destroy the object whose method is running.
    std::unique_ptr<Element> self = std::move(*it);
    oldParent.mChildren.erase(it);
    oldParent.CountPointerPartsInTree(-mPointerPartsInTree);
    oldParent.MarkChanged();
    Stage* oldStage = mStage;
    newParent.AddChild(std::move(self));
    // AddChild may have changed mStage. A stage that was left is told the element is gone; on an
    // unchanged stage, notice is due if the element is now hidden, for example under a hidden
    // parent.
    if (oldStage != nullptr && oldStage != mStage) {
        oldStage->OnElementDeactivated(*this);
    } else if (mStage != nullptr && !IsActiveInHierarchy()) {
        mStage->OnElementDeactivated(*this);
    }
    return true;
}

// The element is gone when this returns, so a caller must not touch it again. One without a parent
// is left alone, since its owner is elsewhere.
void Element::Destroy() {
    if (mParent == nullptr) {
        return;
    }
    mParent->DetachChild(*this);  // the returned owner dies here, and with it this element
}

void Element::DestroyChildren() {
    // Detach first so that a destructor looking at the tree never sees a
    // half-destroyed child list.
    std::vector<std::unique_ptr<Element>> doomed = std::move(mChildren);
    mChildren.clear();
    MarkChanged();
    // Cutting the link up keeps a dying child from reaching this element through mParent. Its
    // stage pointer stays, so here the stage is told through the destructors.
    for (auto& child : doomed) {
        child->mParent = nullptr;
    }
    // Takes away what the children contributed and keeps this element's own share. With 1 part of
    // its own and 4 in the tree, the count is -3, which leaves 1 here and lowers each ancestor by
    // 3.
    CountPointerPartsInTree(mPointerParts - mPointerPartsInTree);
    doomed.clear();
}

Element* Element::FindChild(std::string_view name) const {
    for (const auto& child : mChildren) {
        if (child->mName == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Walks down one name at a time: "panel/title" looks for the child "panel", then for its child
// "title". Empty names are skipped, so an empty path gives this element and a leading slash
// changes nothing. Among children of the same name the first one wins.
Element* Element::Find(std::string_view path) const {
    const Element* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        current = head.empty() ? current : current->FindChild(head);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Element*>(current);
}

// Searches depth first: a child's whole subtree is searched before the next sibling is looked at,
// so a deep match can come before a shallower one further on.
Element* Element::FindDescendant(std::string_view name) const {
    for (const auto& child : mChildren) {
        if (child->mName == name) {
            return child.get();
        }
        if (Element* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

bool Element::IsAncestorOf(const Element& other) const {
    for (const Element* up = other.mParent; up != nullptr; up = up->mParent) {
        if (up == this) {
            return true;
        }
    }
    return false;
}

int Element::SiblingIndex() const {
    if (mParent == nullptr) {
        return 0;
    }
    const auto& siblings = mParent->mChildren;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& owned) { return owned.get() == this; });
    return static_cast<int>(it - siblings.begin());
}

void Element::SetSiblingIndex(int index) {
    if (mParent == nullptr) {
        return;
    }
    auto& siblings = mParent->mChildren;
    const int from = SiblingIndex();
    // Out-of-range indexes go to the nearest end, which SetAsLastSibling relies on when it passes
    // the child count: with 3 children, 3 becomes 2.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    auto self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index is the final place, counted after the removal. Moving B from 1 to 3 in A B C D
    // leaves A C D, then gives A C D B.
    siblings.insert(siblings.begin() + to, std::move(self));
    MarkChanged();
}

void Element::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(mParent ? mParent->mChildren.size() : 0));
}

void Element::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// -------------------------------------------------------------- activity

bool Element::IsActiveInHierarchy() const {
    // One inactive ancestor is enough to hide an element. The flags below it are left as they are,
    // so showing the ancestor again brings back what was shown before.
    for (const Element* e = this; e != nullptr; e = e->mParent) {
        if (!e->mActive) {
            return false;
        }
    }
    return true;
}

void Element::SetActive(bool active) {
    if (mActive == active) {
        return;
    }
    mActive = active;
    MarkChanged();
    // The stage is told about hiding, not about showing.
    if (!active && mStage != nullptr) {
        mStage->OnElementDeactivated(*this);
    }
}

// -------------------------------------------------------------- geometry

void Element::SetPosition(Vector2 position) {
    if (!(mPosition == position)) {
        mPosition = position;
        mLocalKnown = false;
        MarkChanged();
    }
}

// A stretched element takes its parent's size, which may itself be stretched. mSize is kept
// meanwhile and applies again once stretching ends or there is no parent.
Vector2 Element::Size() const {
    return mStretch && mParent != nullptr ? mParent->Size() : mSize;
}

void Element::SetSize(Vector2 size) {
    if (!(mSize == size)) {
        mSize = size;
        MarkChanged();
    }
}

void Element::SetStretch(bool stretch) {
    if (mStretch != stretch) {
        mStretch = stretch;
        MarkChanged();
    }
}

void Element::SetScale(float scale) {
    if (mScale != scale) {
        mScale = scale;
        mLocalKnown = false;
        MarkChanged();
    }
}

void Element::SetRotation(Rotation rotation) {
    if (!(mRotation == rotation)) {
        mRotation = rotation;
        mLocalKnown = false;
        MarkChanged();
    }
}

void Element::SetRotationZ(float degrees) {
    SetRotation({mRotation.x, mRotation.y, degrees});
}

void Element::SetOpacity(float opacity) {
    // Clamped before the comparison, so asking for 1.5 on an opaque element changes nothing and
    // causes no redraw.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (mOpacity != opacity) {
        mOpacity = opacity;
        MarkChanged();
    }
}

void Element::SetTint(const Color& tint) {
    if (!(mTint == tint)) {
        mTint = tint;
        MarkChanged();
    }
}

// Cached until the position, scale or rotation changes; another setter that feeds this result must
// clear mLocalKnown too. Turns about x and y are shown as a flat squash by the cosine: 60 degrees
// about y halves the width, and 180 degrees gives -1, a mirror image.
Transform2D Element::LocalTransform() const {
    if (!mLocalKnown) {
        const float squashX = std::cos(mRotation.y * DEGREES_TO_RADIANS);
        const float squashY = std::cos(mRotation.x * DEGREES_TO_RADIANS);
        mLocal = Transform2D::FromParts(mPosition, mRotation.z, {mScale * squashX, mScale * squashY});
        mLocalKnown = true;
    }
    return mLocal;
}

Transform2D Element::WorldTransform() const {
    Transform2D world = LocalTransform();
    for (const Element* up = mParent; up != nullptr; up = up->mParent) {
        // The parent goes on the left, so a point passes through the element's own transform first
        // and the root's last.
        world = up->LocalTransform() * world;
    }
    return world;
}

Vector2 Element::WorldPosition() const {
    return WorldTransform().Apply({0.0f, 0.0f});
}

// Opacities multiply on the way up: 0.5 inside a parent of 0.5 gives 0.25. The active flags play
// no part.
float Element::WorldOpacity() const {
    float opacity = 1.0f;
    for (const Element* e = this; e != nullptr; e = e->mParent) {
        opacity *= e->mOpacity;
    }
    return opacity;
}

Color Element::WorldTint() const {
    Color tint;
    for (const Element* e = this; e != nullptr; e = e->mParent) {
        tint = tint * e->mTint;
    }
    return tint;
}

std::optional<Vector2> Element::WorldToLocal(Vector2 worldPoint) const {
    const auto inverse = WorldTransform().Inverse();
    if (!inverse) {
        return std::nullopt;
    }
    return inverse->Apply(worldPoint);
}

// Tested in the element's own frame, so rotation and scale need no special care. The origin is the
// centre and the edges count as inside: a size of 100 by 40 covers x from -50 to 50 and y from -20
// to 20. Without an inverse transform no point is inside.
bool Element::ContainsWorldPoint(Vector2 worldPoint) const {
    const auto local = WorldToLocal(worldPoint);
    if (!local) {
        return false;
    }
    const Vector2 half = Size() * 0.5f;
    return std::fabs(local->x) <= half.x && std::fabs(local->y) <= half.y;
}

// ------------------------------------------------------------ properties

void Element::SetProperty(const std::string& key, std::string value) {
    mProperties[key] = std::move(value);
}

std::string Element::GetProperty(const std::string& key, const std::string& fallback) const {
    const auto it = mProperties.find(key);
    return it == mProperties.end() ? fallback : it->second;
}

bool Element::HasProperty(const std::string& key) const {
    return mProperties.contains(key);
}

// Returns a pointer into the element's own storage instead of a copy, so it must not be used after
// the element is gone. Null means the key was not set, which an empty value does not.
const std::string* Element::FindProperty(std::string_view key) const {
    if (mProperties.empty()) {
        return nullptr;
    }
    const auto it = mProperties.find(key);
    return it == mProperties.end() ? nullptr : &it->second;
}

bool Element::AnyPartReceivesPointer() const {
    return std::any_of(mComponents.begin(), mComponents.end(),
                       [](const auto& component) { return component->ReceivesPointer(); });
}

// A change is applied to this element and every ancestor, so each holds the sum for its subtree. A
// negative count takes parts away, and 0 ends the walk at once.
void Element::CountPointerPartsInTree(int count) {
    for (Element* e = this; e != nullptr && count != 0; e = e->mParent) {
        e->mPointerPartsInTree += count;
    }
}

bool Element::AnyPartClips() const {
    return std::any_of(mComponents.begin(), mComponents.end(),
                       [](const auto& component) { return component->ClipsChildren(); });
}

// -------------------------------------------------------------- routines

RoutineId Element::StartRoutine(Routine routine) {
    // Routines run on the stage with this element as their host, so a stage is needed first. The
    // id 0 tells the caller that nothing was started.
    if (mStage == nullptr) {
        Game::MyLogger::LogError(this,
                                 [this] { return "StartRoutine refused: " + Path() + " is not on a stage"; });
        return 0;
    }
    if (!IsActiveInHierarchy()) {
        Game::MyLogger::LogWarning(this, [this] { return "StartRoutine refused: " + Path() + " is hidden"; });
        return 0;
    }
    return mStage->Routines().Start(std::move(routine), this);
}

void Element::StopRoutine(RoutineId id) {
    if (mStage != nullptr) {
        mStage->Routines().Stop(id);
    }
}

void Element::StopAllRoutines() {
    if (mStage != nullptr) {
        mStage->Routines().StopHostedBy(*this);
    }
}

void Element::SetComposesChildren(bool composes) {
    mComposesChildren = composes;
    mComposedRevision = 0;
    MarkChanged();
}

// A revision of 0 means the image is stale. The first call after a change draws a new number, so 7
// in next becomes 8, and later calls return 8 until MarkChanged sets it back to 0. Incrementing
// before use keeps a counter that starts at 0 from handing out 0 itself.
std::uint64_t Element::ComposedRevision(std::uint64_t& next) const {
    if (mComposedRevision == 0) {
        mComposedRevision = ++next;
    }
    return mComposedRevision;
}

void Element::MarkChanged() const {
    // Whatever changed here is part of the composed image of this element and
    // of every composing element above it.
    for (const Element* up = this; up != nullptr; up = up->mParent) {
        if (up->mComposesChildren) {
            up->mComposedRevision = 0;
        }
    }
    // A tree without a stage still makes its revisions stale, but has nobody to tell.
    if (mStage != nullptr) {
        mStage->MarkChanged();
    }
}

// Each element keeps its own stage pointer, so the whole subtree has to be changed together.
void Element::AttachTo(Stage* stage) {
    ForEachInSubtree([stage](Element& element) { element.mStage = stage; });
}

void Element::ForEachInSubtree(const auto& action) {
    action(*this);
    for (auto& child : mChildren) {
        child->ForEachInSubtree(action);
    }
}

// Defined here because Component.h just declares Element, and the call needs its full definition.
void Component::MarkChanged() const {
    mOwner.MarkChanged();
}

}  // namespace platform
