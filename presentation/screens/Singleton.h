#pragma once

namespace BaseClass::Generic {

// The single-instance rule: the first object of T installs itself; one made
// while it lives stays inert (IsRemoved) and the first one remains. The app
// object owns these instances, so a fresh app starts with none.
template <class T>
class Singleton {
public:
    static T* Instance() { return sInstance ? static_cast<T*>(sInstance) : nullptr; }
    static bool isExist() { return sInstance != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        if (sInstance == nullptr) {
            sInstance = this;
        } else {
            mRemoved = true;
        }
    }
    ~Singleton() {
        if (sInstance == this) {
            sInstance = nullptr;
        }
    }
    // True for a second object, which must do nothing.
    bool IsRemoved() const { return mRemoved; }

private:
    static inline Singleton* sInstance = nullptr;
    bool mRemoved = false;
};

// The same rule for an instance whose object outlives scene changes (it keeps
// its elements under the persistent root).
template <class T>
class PersistonSingleton : public Singleton<T> {};

}  // namespace BaseClass::Generic
