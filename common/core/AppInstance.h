#pragma once

namespace Game {

// The one object of T that the running app's services own, reached by the
// class-wide names the game keeps for it (RoundDataModel::Instance(),
// CardGenerator::GetInstance(), ...). An accessor never owns: the services
// install their object when they are made and take it away when they go, so
// a fresh app (a test's) starts with fresh objects and nothing is left over.
template <class T>
class AppInstance {
public:
    // The installed object; null while no app is running.
    static T* Get() { return sInstalled; }
    static void Install(T* instance) { sInstalled = instance; }
    // Takes `instance` away if it is the one installed.
    static void Remove(const T* instance) {
        if (sInstalled == instance) {
            sInstalled = nullptr;
        }
    }

    // Installs `instance` while the scope lasts (the newest scope's object is
    // the one reached); a scope whose object was replaced leaves the newer one.
    class Scope {
    public:
        explicit Scope(T& instance) : mInstance(&instance) { Install(&instance); }
        ~Scope() { Remove(mInstance); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* mInstance;
    };

private:
    static inline T* sInstalled = nullptr;
};

}  // namespace Game
