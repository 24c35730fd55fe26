#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/elements/Component.h"
#include "platform/elements/ElementRef.h"
#include "platform/elements/Transform2D.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"

namespace platform {

class Stage;

// The three turn angles of an element, degrees. z turns it in the screen plane
// (counter-clockwise); y and x turn it about its vertical and horizontal axes,
// which the 2-D renderer shows by squashing width by cos(y) and height by
// cos(x) - enough for a card flip.
struct Rotation {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Rotation&, const Rotation&) = default;
};

// A node of the user-interface tree. It owns its children (drawn in order, the
// last on top) and its components. Geometry is in layout units with y up: the
// position is that of the element's centre relative to its parent's centre.
// An element is shown when it and all its ancestors are active.
//
// Elements on a Stage report every change to it (so the loop renders only when
// something changed) and can host routines.
class Element {
public:
    explicit Element(std::string name = {});
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name);
    // Name/Name/… from the topmost ancestor down to this element.
    std::string Path() const;

    // --------------------------------------------------------- hierarchy
    Element* Parent() const { return mParent; }
    Stage* GetStage() const { return mStage; }
    Element& AddChild(std::string name);
    Element& AddChild(std::unique_ptr<Element> child);
    // Takes a child out of this element; null when `child` is not one.
    std::unique_ptr<Element> DetachChild(Element& child);
    // Moves this element under `newParent` as its last child; keeps the local
    // values (position, scale, …). False when `newParent` is this element or
    // one of its descendants, or when this element has no parent.
    bool SetParent(Element& newParent);
    // Destroys this element and everything inside it, now. Does nothing to a
    // root (an element without parent).
    void Destroy();
    void DestroyChildren();

    std::size_t ChildCount() const { return mChildren.size(); }
    Element& Child(std::size_t index) const { return *mChildren[index]; }
    const std::vector<std::unique_ptr<Element>>& Children() const { return mChildren; }
    // A direct child by name (the first one).
    Element* FindChild(std::string_view name) const;
    // A descendant by a path of names "A/B/C" relative to this element.
    Element* Find(std::string_view path) const;
    // The first descendant with this name, depth first in drawing order.
    Element* FindDescendant(std::string_view name) const;
    bool IsAncestorOf(const Element& other) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // ---------------------------------------------------------- activity
    bool IsActiveSelf() const { return mActive; }
    bool IsActiveInHierarchy() const;
    // Hiding an element stops the routines hosted in it and below it.
    void SetActive(bool active);

    // ---------------------------------------------------------- geometry
    Vector2 Position() const { return mPosition; }
    void SetPosition(Vector2 position);
    // The element's size; with stretch on it follows the parent's size.
    Vector2 Size() const;
    void SetSize(Vector2 size);
    bool Stretch() const { return mStretch; }
    void SetStretch(bool stretch);
    float Scale() const { return mScale; }
    void SetScale(float scale);
    const Rotation& GetRotation() const { return mRotation; }
    void SetRotation(Rotation rotation);
    void SetRotationZ(float degrees);

    // Opacity in [0, 1], multiplied down the tree; tint likewise.
    float Opacity() const { return mOpacity; }
    void SetOpacity(float opacity);
    const Color& Tint() const { return mTint; }
    void SetTint(const Color& tint);

    // This element's transform relative to its parent, and to the stage.
    Transform2D LocalTransform() const;
    Transform2D WorldTransform() const;
    Vector2 WorldPosition() const;
    // The product of the opacities from the root down to this element.
    float WorldOpacity() const;
    Color WorldTint() const;
    // Converts between stage (world) points and this element's own frame.
    std::optional<Vector2> WorldToLocal(Vector2 worldPoint) const;
    // Whether the world point lies inside this element's rectangle (honours
    // rotation, scale and the flip squash of every ancestor).
    bool ContainsWorldPoint(Vector2 worldPoint) const;

    // -------------------------------------------------------- properties
    // Free-form text properties from the layout file, read by game code.
    void SetProperty(const std::string& key, std::string value);
    std::string GetProperty(const std::string& key, const std::string& fallback = {}) const;
    bool HasProperty(const std::string& key) const;
    // The property's value, or null when there is none (no copy made).
    const std::string* FindProperty(std::string_view key) const;

    // -------------------------------------------------------- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *component;
        mComponents.push_back(std::move(component));
        // A component that keeps Component's own answer never takes the pointer or clips:
        // the element need not ask it.
        using Answer = bool (Component::*)() const;
        if constexpr (!std::is_same_v<decltype(&T::ReceivesPointer), Answer>) {
            ++mPointerParts;
            CountPointerPartsInTree(1);
        }
        mClippingParts += std::is_same_v<decltype(&T::ClipsChildren), Answer> ? 0 : 1;
        MarkChanged();
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : mComponents) {
            if constexpr (std::is_final_v<T>) {
                // Only T itself is a T: comparing types is much cheaper than a failed cast.
                const Component& part = *component;
                if (typeid(part) == typeid(T)) {
                    return static_cast<T*>(component.get());
                }
            } else if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        if (T* found = GetComponent<T>()) {
            return *found;
        }
        return AddComponent<T>();
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }
    // Whether some component takes pointer input right now.
    bool ReceivesPointer() const { return mPointerParts > 0 && AnyPartReceivesPointer(); }
    // Whether this element or one below it has a component that may take the
    // pointer: a pointer search need not look inside a part of the tree without.
    bool MayReceivePointerInTree() const { return mPointerPartsInTree > 0; }
    // Whether some component cuts this element's drawing (and its children's)
    // to its rectangle.
    bool ClipsChildren() const { return mClippingParts > 0 && AnyPartClips(); }

    // ------------------------------------------------------- composition
    // An element that composes its children has them drawn once into an image
    // at their pixel size, which is then drawn, moved and turned as one while
    // nothing in or below the element changes (a card face: six scaled and
    // blended parts become one copy). Its own components draw as usual.
    bool ComposesChildren() const { return mComposesChildren; }
    void SetComposesChildren(bool composes);
    // The drawing the composed image must show: it changes whenever something
    // in or below this element changes; after a change the next number comes
    // from `next` (the renderer's counter), so no two drawings share one.
    std::uint64_t ComposedRevision(std::uint64_t& next) const;

    // ---------------------------------------------------------- routines
    // Starts a routine hosted by this element. Refused (0, logged) when the
    // element is not on a stage or is hidden.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    // Stops every routine hosted by this element (not those of its children).
    void StopAllRoutines();

    ElementRef Ref() { return ElementRef(this, mLifetime); }

    // Tells the stage that something visible changed.
    void MarkChanged() const;

private:
    void AttachTo(Stage* stage);
    bool AnyPartReceivesPointer() const;
    // Adds `count` to the pointer parts in the tree of this element and of each ancestor.
    void CountPointerPartsInTree(int count);
    bool AnyPartClips() const;
    void ForEachInSubtree(const auto& action);

    std::string mName;
    Element* mParent = nullptr;
    Stage* mStage = nullptr;
    bool mActive = true;
    bool mStretch = false;
    bool mComposesChildren = false;
    mutable std::uint64_t mComposedRevision = 0;  // 0: changed since last composed
    Vector2 mPosition;
    Vector2 mSize{100.0f, 100.0f};
    float mScale = 1.0f;
    Rotation mRotation;
    // LocalTransform, kept until the position, scale or rotation changes.
    mutable Transform2D mLocal;
    mutable bool mLocalKnown = false;
    float mOpacity = 1.0f;
    Color mTint;
    std::map<std::string, std::string, std::less<>> mProperties;
    // Components before children: children die first, so a child's component
    // may still talk to an ancestor's component while it is destroyed.
    std::vector<std::unique_ptr<Component>> mComponents;
    int mPointerParts = 0;        // components with an answer of their own to ReceivesPointer
    int mClippingParts = 0;       // and to ClipsChildren
    int mPointerPartsInTree = 0;  // mPointerParts of this element and all below it
    std::vector<std::unique_ptr<Element>> mChildren;
    std::shared_ptr<const void> mLifetime;

    friend class Stage;
};

}  // namespace platform
