/*
 * Sends keys to the topmost shown scope and moves the focus among its stops. HandleKey first
 * offers the key to the scope's own handler; if it is left, the key brings back or chooses a
 * focus, moves it, or presses the focused element. Focus changes go through SetFocus, which tells
 * the components and remembers the element for its scope, so that a screen can get its focus back
 * later. The holder is kept even while another screen covers it, and Focused filters it out for
 * that time. References to elements are held as ElementRef, since callbacks may destroy the
 * elements.
 */
#include "platform/input/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"
#include "platform/input/KeyScope.h"

namespace platform {

namespace {

// The topmost shown scope in `element`'s subtree: children are drawn over
// their parent, later siblings over earlier ones.
Element* TopScopeIn(Element& element) {
    if (!element.IsActiveSelf()) {
        return nullptr;
    }
    const auto& children = element.Children();
    // Last child first, and the element itself only after its children, so a dialog nested in a
    // screen wins over that screen.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Element* scope = TopScopeIn(**it)) {
            return scope;
        }
    }
    return element.GetComponent<KeyScope>() != nullptr ? &element : nullptr;
}

// The scope an element belongs to: the nearest one at or above it.
const Element* ScopeOf(const Element& element) {
    for (const Element* at = &element; at != nullptr; at = at->Parent()) {
        if (at->GetComponent<KeyScope>() != nullptr) {
            return at;
        }
    }
    return nullptr;
}

bool TakesFocus(const Element& element) {
    return std::any_of(element.Components().begin(), element.Components().end(),
                       [](const auto& component) { return component->TakesFocus(); });
}

void CollectStops(const Element& element, const Element& scope, std::vector<Element*>& out) {
    // The starting scope carries a KeyScope too, so it is exempt from the nested-scope test;
    // otherwise the walk would end at once with no stops.
    if (!element.IsActiveSelf() || (&element != &scope && element.GetComponent<KeyScope>() != nullptr)) {
        return;  // hidden, or a screen of its own
    }
    // A parent is added before its children and siblings follow in child order; this is the order
    // Tab goes through.
    if (TakesFocus(element)) {
        out.push_back(const_cast<Element*>(&element));
    }
    for (const auto& child : element.Children()) {
        CollectStops(*child, scope, out);
    }
}

void TellFocus(Element* element, bool focused) {
    if (element == nullptr) {
        return;
    }
    // A callback may destroy the element or change its components. The reference is therefore
    // checked before each step, and the loop goes by index and rereads the size, where an iterator
    // could be left dangling.
    const ElementRef alive = element->Ref();
    for (std::size_t i = 0; alive.Get() != nullptr && i < element->Components().size(); ++i) {
        element->Components()[i]->OnFocusChanged(focused);
    }
}

bool ShowsOwnFocus(const Element& element) {
    return std::any_of(element.Components().begin(), element.Components().end(),
                       [](const auto& component) { return component->ShowsOwnFocus(); });
}

void TellShown(Element* element, bool shown) {
    if (element == nullptr) {
        return;
    }
    // Guarded like TellFocus, for the same reason.
    const ElementRef alive = element->Ref();
    for (std::size_t i = 0; alive.Get() != nullptr && i < element->Components().size(); ++i) {
        element->Components()[i]->OnFocusShown(shown);
    }
}

// An element's rectangle on the stage (unturned), for the arrows.
struct Box {
    Game::Vector2 centre;
    Game::Vector2 half;
};

Box BoxOf(const Element& element) {
    const Game::Vector2 axes = element.WorldTransform().AxisScale();
    const Game::Vector2 size = element.Size();
    // A 100 x 40 element at an axis scale of 2 gets the half size {100, 40}.
    return {element.WorldPosition(), {size.x * axes.x * 0.5f, size.y * axes.y * 0.5f}};
}

// How far `to` lies from `from` the arrow's way: a stop in the arrow's beam
// (overlapping `from` across the arrow) comes before any other, the nearest
// first; outside the beam only stops within about 60 degrees of the arrow
// count, the distance along it weighing far more than across. Infinite when
// the stop is not ahead at all.
float ArrowDistance(const Box& from, const Box& to, Game::Vector2 direction) {
    constexpr float NOT_AHEAD = std::numeric_limits<float>::infinity();
    constexpr float OUT_OF_BEAM = 1.0e12f;  // added: any stop in the beam is nearer
    const Game::Vector2 delta = to.centre - from.centre;
    // The direction is a unit vector along one axis, so these are the distances along the arrow
    // and sideways from it. For a delta of (30, -40) and the right arrow, along is 30 and across
    // is 40.
    const float along = delta.x * direction.x + delta.y * direction.y;
    const float across = std::abs(delta.x * direction.y - delta.y * direction.x);
    // Leaves out stops behind or level with the origin, and the origin itself, whose delta is
    // zero.
    if (along <= 1.0f) {
        return NOT_AHEAD;
    }
    const bool horizontal = direction.x != 0.0f;
    // Two boxes overlap across the arrow when their centres lie closer than the sum of their half
    // extents: for the right arrow, two boxes 40 high overlap while their centres differ by less
    // than 40 in y.
    const float reach = horizontal ? from.half.y + to.half.y : from.half.x + to.half.x;
    if (across < reach) {
        // The small weight mostly settles ties: at an equal 100 along, a stop 10 off the axis
        // scores 100.1 and loses to one straight ahead at 100.
        return along + across * 0.01f;
    }
    if (across > 2.0f * along) {
        return NOT_AHEAD;
    }
    return OUT_OF_BEAM + 13.0f * along * along + across * across;
}

}  // namespace

Element* KeyboardFocus::TopScope() const {
    // Any shown scope under the persistent root wins over every scope of the scene, wherever it
    // stands in its tree.
    if (Element* scope = TopScopeIn(mStage.PersistentRoot())) {
        return scope;
    }
    return TopScopeIn(mStage.SceneRoot());
}

// The element that acts as focused now: null while the holder is hidden or its scope isn't the top
// one. mFocused itself is left alone, so the focus is back as soon as the covering screen goes.
Element* KeyboardFocus::Focused() const {
    Element* focused = mFocused.Get();
    if (focused == nullptr || !focused->IsActiveInHierarchy()) {
        return nullptr;
    }
    // A stage without screens is one screen.
    return ScopeOf(*focused) == TopScope() ? focused : nullptr;
}

void KeyboardFocus::SyncOwnFocus() {
    Element* holder = mFocused.Get();
    Element* shown = mOwnFocusShown.Get();
    const bool ownFocus = holder != nullptr && ShowsOwnFocus(*holder);
    if (!ownFocus && shown == nullptr) {
        return;  // nothing to look for: no walk of the tree
    }
    // A holder covered by another screen counts as not shown, because Focused returns null for it;
    // it is told so here and told again when it comes back on top.
    Element* wanted = ownFocus && Focused() == holder ? holder : nullptr;
    if (wanted == shown) {
        return;
    }
    // Stored before the callbacks run, so one that gets back here compares against the new state
    // and doesn't repeat the change.
    mOwnFocusShown = wanted != nullptr ? wanted->Ref() : ElementRef();
    TellShown(shown, false);
    TellShown(wanted, true);
    mStage.MarkChanged();
}

void KeyboardFocus::SetFocus(Element* element) {
    Element* previous = mFocused.Get();
    if (previous == element) {
        return;
    }
    // The new focus is in place before the old element hears of its loss, so a callback that asks
    // already sees it.
    mFocused = element != nullptr ? element->Ref() : ElementRef();
    TellFocus(previous, false);
    // That callback may have moved the focus on or destroyed the new element. Then this call must
    // neither remember nor announce an element that no longer holds the focus.
    if (element != nullptr && mFocused.Get() == element) {
        Remember(*element);
        TellFocus(element, true);
    }
    mStage.MarkChanged();
}

std::vector<Element*> KeyboardFocus::Stops(const Element& scope) const {
    std::vector<Element*> stops;
    CollectStops(scope, scope, stops);
    return stops;
}

Element* KeyboardFocus::RingTarget() const {
    const Element* holder = mFocused.Get();
    if (!mRingShown || holder == nullptr || ShowsOwnFocus(*holder)) {
        return nullptr;  // (checked first: a card of the hand needs no look for the screen on top)
    }
    return Focused();
}

void KeyboardFocus::HandleKey(GameKey key) {
    Element* scope = TopScope();
    if (scope == nullptr || key == GameKey::None) {
        return;
    }
    // Set before the key is offered, so the ring also appears for keys the scope's handler takes.
    mRingShown = true;
    mStage.MarkChanged();
    const ElementRef scopeRef = scope->Ref();
    const KeyScope* keys = scope->GetComponent<KeyScope>();
    // The handler may destroy the scope and still report the key as not taken, so the scope is
    // checked again before any further use.
    if ((keys != nullptr && keys->OfferKey(key)) || scopeRef.Get() == nullptr) {
        return;
    }
    Element* focused = Focused();
    if (focused == nullptr) {
        // The first key in a screen only shows where the focus is.
        Element* back = Remembered(*scope);
        if (back != nullptr) {
            SetFocus(back);
        } else {
            // With no starting element, BackTab and Up begin at the last stop and other keys at
            // the first. Enter too only places the focus here and presses nothing.
            MoveInOrder(*scope, nullptr, key == GameKey::BackTab || key == GameKey::Up ? -1 : 1);
        }
        return;
    }
    switch (key) {
        case GameKey::Tab:
            MoveInOrder(*scope, focused, 1);
            return;
        case GameKey::BackTab:
            MoveInOrder(*scope, focused, -1);
            return;
        case GameKey::Up:
            MoveToward(*scope, *focused, {0.0f, 1.0f});  // layout y grows upward
            return;
        case GameKey::Down:
            MoveToward(*scope, *focused, {0.0f, -1.0f});
            return;
        case GameKey::Left:
            MoveToward(*scope, *focused, {-1.0f, 0.0f});
            return;
        case GameKey::Right:
            MoveToward(*scope, *focused, {1.0f, 0.0f});
            return;
        case GameKey::Enter:
            Press(*focused);
            return;
        // These keys have no meaning for the focus; a scope that wants them takes them in its
        // handler above.
        case GameKey::P:
        case GameKey::Undo:
        case GameKey::None:
            return;
    }
}

bool KeyboardFocus::HandleBack() {
    Element* scope = TopScope();
    const KeyScope* keys = scope != nullptr ? scope->GetComponent<KeyScope>() : nullptr;
    // False tells the caller that the back key is still unhandled: no scope is shown, or the top
    // one has no back handler.
    return keys != nullptr && keys->TakeBack();
}

void KeyboardFocus::OnPointerPressed(const Element* target) {
    mRingShown = false;
    mStage.MarkChanged();
    // Pressing the focused element itself keeps its focus and only hides the ring, until the next
    // key shows it again.
    if (Element* focused = mFocused.Get(); focused != nullptr && focused != target) {
        SetFocus(nullptr);
    }
}

void KeyboardFocus::OnElementDeactivated(const Element& element) {
    Element* focused = mFocused.Get();
    // Covers a hidden parent as well as the element itself. The remembered entry stays, so the
    // focus can return here once the element is shown again.
    if (focused != nullptr && (focused == &element || element.IsAncestorOf(*focused))) {
        SetFocus(nullptr);
    }
}

void KeyboardFocus::MoveInOrder(const Element& scope, Element* from, int step) {
    const std::vector<Element*> stops = Stops(scope);
    if (stops.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const auto at = std::find(stops.begin(), stops.end(), from);
    std::ptrdiff_t index = step > 0 ? 0 : count - 1;
    if (at != stops.end()) {
        // With three stops, a step back from the first gives (0 - 1 + 3) % 3 = 2, the last. Adding
        // the count first matters because % of a negative number is negative in C++.
        index = ((at - stops.begin()) + step + count) % count;  // round the screen
    }
    SetFocus(stops[static_cast<std::size_t>(index)]);
}

void KeyboardFocus::MoveToward(const Element& scope, Element& from, Game::Vector2 direction) {
    const Box origin = BoxOf(from);
    Element* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Element* stop : Stops(scope)) {
        const float distance = ArrowDistance(origin, BoxOf(*stop), direction);
        // Strictly less, so the earlier stop wins a tie, and an infinite distance is never chosen:
        // with nothing ahead the focus stays where it is.
        if (stop != &from && distance < bestDistance) {
            best = stop;
            bestDistance = distance;
        }
    }
    if (best != nullptr) {
        SetFocus(best);
    }
}

void KeyboardFocus::Press(Element& element) {
    const ElementRef alive = element.Ref();
    // A press may close the very screen the element is on, so its life is checked before each
    // component is called.
    for (std::size_t i = 0; alive.Get() != nullptr && i < element.Components().size(); ++i) {
        element.Components()[i]->OnKeyPress();
    }
}

Element* KeyboardFocus::Remembered(const Element& scope) const {
    for (const auto& [owner, focus] : mRemembered) {
        Element* element = focus.Get();
        // Since it was remembered, the element may have been destroyed, hidden, moved into another
        // scope or stopped taking focus. Any of these makes the entry useless for now, and
        // HandleKey falls back to the first or last stop.
        if (owner.Is(&scope) && element != nullptr && element->IsActiveInHierarchy() &&
            ScopeOf(*element) == &scope && TakesFocus(*element)) {
            return element;
        }
    }
    return nullptr;
}

void KeyboardFocus::Remember(Element& element) {
    // Entries of destroyed scopes are dropped here, so the list doesn't grow with every screen
    // ever opened.
    std::erase_if(mRemembered, [](const auto& entry) { return !entry.first.IsAlive(); });
    const Element* scope = ScopeOf(element);
    if (scope == nullptr) {
        return;
    }
    for (auto& [owner, focus] : mRemembered) {
        // One entry per scope: a newer focus overwrites the older one. An element outside any
        // scope has returned above and isn't remembered.
        if (owner.Is(scope)) {
            focus = element.Ref();
            return;
        }
    }
    mRemembered.emplace_back(const_cast<Element*>(scope)->Ref(), element.Ref());
}

}  // namespace platform
