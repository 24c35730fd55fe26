#pragma once

#include <memory>

namespace platform {

class Element;

// A non-owning reference to an element that knows when the element is gone:
// Get() returns null once it was destroyed. Cheap to copy; what routines and
// callbacks keep instead of raw pointers.
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(Element* element, std::weak_ptr<const void> lifetime)
        : mElement(element), mLifetime(std::move(lifetime)) {}

    Element* Get() const { return mLifetime.expired() ? nullptr : mElement; }
    bool IsAlive() const { return !mLifetime.expired(); }
    explicit operator bool() const { return IsAlive(); }
    // Whether this refers to `element` (alive or not: compares identity only).
    bool Is(const Element* element) const { return element != nullptr && mElement == element && IsAlive(); }

private:
    Element* mElement = nullptr;
    std::weak_ptr<const void> mLifetime;
};

}  // namespace platform
