/*
 * Draws one frame through the backend, walking both element trees depth first. The walk builds
 * each element's TreeState from its parent's, so one sibling's values never reach the next and
 * nothing has to be undone on return. An inactive or fully transparent element ends its branch
 * before its components draw.
 */
#include "platform/Renderer.h"

#include "platform/DrawContext.h"
#include "platform/Element.h"
#include "platform/Stage.h"

namespace platform {

struct TreeState {
    Transform2D world;
    Color tint;
    float opacity = 1.0f;
};

void Renderer::Render(Stage& stage, const ViewMapping& view, const Color& clear) {
    mBackend.BeginFrame(clear);
    // The clip is set only when the viewport leaves bars around the picture. One pixel of slack
    // absorbs the cast to int: for a scaled canvas 960 wide, a viewport of 959 does not count as
    // narrower, one of 958 does.
    const bool letterboxed = view.viewport.width < static_cast<int>(view.canvas.x * view.scale) - 1 ||
                             view.viewport.x > 0 || view.viewport.y > 0;
    if (letterboxed) {
        mBackend.SetClip(view.viewport);
    }
    const TreeState top;
    DrawTree(stage.SceneRoot(), view, top);
    DrawTree(stage.PersistentRoot(), view, top);
    if (letterboxed) {
        mBackend.SetClip(std::nullopt);
    }
    mBackend.EndFrame();
}

void Renderer::DrawTree(const Element& element, const ViewMapping& view, const TreeState& parent) {
    if (!element.IsActiveSelf()) {
        return;
    }
    TreeState state;
    state.world = parent.world * element.LocalTransform();
    state.tint = parent.tint * element.Tint();
    state.opacity = parent.opacity * element.Opacity();
    if (state.opacity <= 0.0f) {
        return;  // nothing below can show
    }
    if (!element.Components().empty()) {
        DrawContext context(mBackend, view, mResources);
        context.world = state.world;
        context.tint = state.tint;
        context.opacity = state.opacity;
        context.size = element.Size();
        for (const auto& component : element.Components()) {
            component->Draw(context);
        }
    }
    for (const auto& child : element.Children()) {
        DrawTree(*child, view, state);
    }
}

}  // namespace platform
