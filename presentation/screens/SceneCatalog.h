#pragma once

#include <vector>

#include "platform/Elements.h"

namespace Game::Screen {

class IScreen;

// A typed find: the entry as the stack shows it and as the interface asked for.
template <class T>
struct Found {
    IScreen* entry = nullptr;
    T* face = nullptr;
    explicit operator bool() const { return face != nullptr; }
    T* operator->() const { return face; }
};

// The screens or dialogs (components of type Entry) of the current scene,
// hidden ones included: scanned once, in drawing order, and cached until
// Clear. Entries whose element has gone are skipped. The screen stack and the
// dialog lookup share it.
template <class Entry>
class SceneCatalog {
public:
    explicit SceneCatalog(const platform::Element& sceneRoot) : mRoot(sceneRoot) {}

    // The first live entry that `matches`, or null.
    template <class Predicate>
    Entry* FindIf(Predicate matches) {
        Scan();
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (mElements[i].IsAlive() && matches(*mEntries[i])) {
                return mEntries[i];
            }
        }
        return nullptr;
    }
    // The first live entry that is also a T (a concrete entry or one of its interfaces).
    template <class T>
    Found<T> Find() {
        Found<T> found;
        FindIf([&found](Entry& entry) {
            found = {&entry, dynamic_cast<T*>(&entry)};
            return found.face != nullptr;
        });
        return found.face ? found : Found<T>{};
    }
    void Clear() {
        mEntries.clear();
        mElements.clear();
    }

private:
    void Scan() {
        if (mEntries.empty()) {
            Collect(mRoot);
        }
    }
    void Collect(const platform::Element& root) {
        for (const auto& child : root.Children()) {
            for (const auto& component : child->Components()) {
                if (auto* match = dynamic_cast<Entry*>(component.get())) {
                    mEntries.push_back(match);
                    mElements.push_back(child->Ref());
                }
            }
            Collect(*child);
        }
    }

    const platform::Element& mRoot;
    std::vector<Entry*> mEntries;
    std::vector<platform::ElementRef> mElements;
};

}  // namespace Game::Screen
