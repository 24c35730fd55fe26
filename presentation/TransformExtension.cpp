/*
 * Empties a container by destroying its children; the container itself stays.
 */
#include "presentation/TransformExtension.h"

#include "platform/Elements.h"

namespace Game {

void TransformExtension::RemoveAllViews(platform::Element& container) {
    container.DestroyChildren();
}

}  // namespace Game
