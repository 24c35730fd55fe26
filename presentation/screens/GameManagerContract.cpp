/*
 * Routes lookup and installation of the app manager through AppInstance, so both use the same
 * slot.
 */
#include "presentation/screens/GameManagerContract.h"

#include "common/core/AppInstance.h"

namespace Game {

IGameManager* IGameManager::Instance() {
    return AppInstance<IGameManager>::Get();
}

void IGameManager::SetInstance(IGameManager* manager) {
    AppInstance<IGameManager>::Install(manager);
}

}  // namespace Game
