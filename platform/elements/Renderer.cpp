#include "platform/elements/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/elements/DrawContext.h"
#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"

namespace platform {

struct TreeState {
    Transform2D world;
    Color tint;
    float opacity = 1.0f;
    std::optional<PixelRect> clip;  // none: the whole drawable
};

namespace {

// Larger groups are drawn directly: their image would cost more memory than
// the draws it saves.
constexpr int MAX_COMPOSED_SIDE = 2048;

// The pixels an element's rectangle covers (its bounding box when turned).
PixelRect PixelBounds(const Transform2D& world, Vector2 size, const ViewMapping& view) {
    const Vector2 half = size * 0.5f;
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const Vector2 corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y},
                                 Vector2{-half.x, half.y}}) {
        const PixelPoint pixel = view.ToPixels(world.Apply(corner));
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    // A pixel belongs to the rectangle when its centre does.
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    return {x, y, static_cast<int>(std::lround(right)) - x, static_cast<int>(std::lround(bottom)) - y};
}

std::optional<PixelRect> Intersect(const std::optional<PixelRect>& outer, const PixelRect& inner) {
    if (!outer) {
        return inner;
    }
    const int left = std::max(outer->x, inner.x);
    const int top = std::max(outer->y, inner.y);
    const int right = std::min(outer->x + outer->width, inner.x + inner.width);
    const int bottom = std::min(outer->y + outer->height, inner.y + inner.height);
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Four bars framing `box` from outside, `width` pixels wide.
void FillFrame(Driver& driver, const PixelRect& box, float width, const Color& color) {
    const auto x = static_cast<float>(box.x);
    const auto y = static_cast<float>(box.y);
    const auto w = static_cast<float>(box.width);
    const auto h = static_cast<float>(box.height);
    driver.FillRect({{x - width, y - width}, {w + 2.0f * width, width}, color});
    driver.FillRect({{x - width, y + h}, {w + 2.0f * width, width}, color});
    driver.FillRect({{x - width, y}, {width, h}, color});
    driver.FillRect({{x + w, y}, {width, h}, color});
}

PixelRect Grown(const PixelRect& box, int by) {
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

}  // namespace

void Renderer::DrawFocusRing(const Element& element, const ViewMapping& view,
                             const std::optional<PixelRect>& screenClip) {
    // Cut where the element itself is cut (a scroll area above it).
    std::optional<PixelRect> clip = screenClip;
    for (const Element* at = element.Parent(); at != nullptr; at = at->Parent()) {
        if (at->ClipsChildren()) {
            clip = Intersect(clip, PixelBounds(at->WorldTransform(), at->Size(), view));
        }
    }
    if (clip && (clip->width <= 0 || clip->height <= 0)) {
        return;
    }
    mDriver.SetClip(clip);
    // A bright band with a dark edge each side: it reads on the felt, on panels and on art.
    const float unit = std::max(view.scale, 0.25f);
    const float band = std::max(2.0f, std::round(FOCUS_RING_BAND * unit));
    const float edge = std::max(1.0f, std::round(FOCUS_RING_EDGE * unit));
    const auto gap = static_cast<int>(std::round(FOCUS_RING_GAP * unit));
    const PixelRect inner = Grown(PixelBounds(element.WorldTransform(), element.Size(), view), gap);
    FillFrame(mDriver, Grown(inner, static_cast<int>(edge + band)), edge, FOCUS_RING_EDGE_COLOR);
    FillFrame(mDriver, Grown(inner, static_cast<int>(edge)), band, FOCUS_RING_COLOR);
    FillFrame(mDriver, inner, edge, FOCUS_RING_EDGE_COLOR);
    mDriver.SetClip(screenClip);
}

void Renderer::Render(Stage& stage, const ViewMapping& view, const Color& clear) {
    mDriver.BeginFrame(clear);
    const bool letterboxed = view.viewport.width < static_cast<int>(view.canvas.x * view.scale) - 1 ||
                             view.viewport.x > 0 || view.viewport.y > 0;
    TreeState top;
    if (letterboxed) {
        top.clip = view.viewport;
        mDriver.SetClip(top.clip);
    }
    DrawTree(stage.SceneRoot(), view, top);
    DrawTree(stage.PersistentRoot(), view, top);
    if (const Element* focused = stage.Keys().RingTarget()) {
        DrawFocusRing(*focused, view, top.clip);
    }
    if (letterboxed) {
        mDriver.SetClip(std::nullopt);
    }
    mDriver.EndFrame();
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
    state.clip = parent.clip;
    const bool clips = element.ClipsChildren();
    if (clips) {
        state.clip = Intersect(parent.clip, PixelBounds(state.world, element.Size(), view));
        if (state.clip->width <= 0 || state.clip->height <= 0) {
            return;  // cut away entirely
        }
        mDriver.SetClip(state.clip);
    }
    if (!element.Components().empty()) {
        DrawContext context(mDriver, view, mResources);
        context.world = state.world;
        context.tint = state.tint;
        context.opacity = state.opacity;
        context.size = element.Size();
        for (const auto& component : element.Components()) {
            component->Draw(context);
        }
    }
    if (!element.ComposesChildren() || !DrawComposed(element, view, state)) {
        DrawChildren(element, view, state);
    }
    if (clips) {
        mDriver.SetClip(parent.clip);
    }
}

void Renderer::DrawChildren(const Element& element, const ViewMapping& view, const TreeState& state) {
    for (const auto& child : element.Children()) {
        DrawTree(*child, view, state);
    }
}

bool Renderer::DrawComposed(const Element& element, const ViewMapping& view, const TreeState& state) {
    // The image is composed unturned at the element's scale; a squash (a
    // flip in progress) changes its size every frame, so it is drawn directly.
    const Vector2 axes = state.world.AxisScale();
    if (std::abs(axes.x - axes.y) > 1e-4f * std::max(axes.x, axes.y)) {
        return false;
    }
    const Vector2 size = element.Size() * axes.x * view.scale;
    // One pixel to spare: the parts keep the sub-pixel offset they have on
    // screen now, so a card composed where it lies gives its parts' pixels.
    const PixelSize pixels{static_cast<int>(std::ceil(size.x)) + 1, static_cast<int>(std::ceil(size.y)) + 1};
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || pixels.width > MAX_COMPOSED_SIDE ||
        pixels.height > MAX_COMPOSED_SIDE) {
        return false;
    }
    const PixelPoint centre = view.ToPixels(state.world.Apply({0.0f, 0.0f}));
    const float left = centre.x - size.x * 0.5f;
    const float top = centre.y - size.y * 0.5f;
    const PixelPoint anchor{size.x * 0.5f + (left - std::floor(left)),
                            size.y * 0.5f + (top - std::floor(top))};
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&element));
    const GroupState group = mDriver.BeginGroup(key, element.ComposedRevision(mRevisions), pixels, anchor);
    if (group == GroupState::Unavailable) {
        return false;
    }
    if (group == GroupState::Composing) {
        // The element's centre at the anchor, at its scale, unturned, in its
        // own colours: the tint, opacity and turn come with the copy.
        ViewMapping inside = view;
        inside.origin = anchor;
        inside.viewport = {0, 0, pixels.width, pixels.height};
        TreeState inner;
        inner.world = Transform2D::FromParts({0.0f, 0.0f}, 0.0f, axes);
        DrawChildren(element, inside, inner);
        mDriver.EndGroup();
    }
    GroupDraw draw;
    draw.key = key;
    draw.centre = centre;
    draw.rotationDegrees = -state.world.RotationDegrees();
    draw.tint = state.tint;
    draw.opacity = state.opacity;
    mDriver.DrawGroup(draw);
    return true;
}

}  // namespace platform
