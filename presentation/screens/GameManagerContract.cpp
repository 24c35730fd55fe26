#include "presentation/screens/GameManagerContract.h"

namespace Game {

namespace {

IGameManager*& TheManager() {
    static IGameManager* manager = nullptr;
    return manager;
}

}  // namespace

IGameManager* IGameManager::Instance() {
    return TheManager();
}

void IGameManager::SetInstance(IGameManager* manager) {
    TheManager() = manager;
}

}  // namespace Game
