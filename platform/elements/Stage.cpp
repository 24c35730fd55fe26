#include "platform/elements/Stage.h"

#include "platform/widgets/TextInput.h"

namespace platform {

namespace {
constexpr Vector2 REFERENCE_CANVAS{1920.0f, 1080.0f};
}

Stage::Stage(double fixedStep, int maxCatchUpSteps)
    : mClock(fixedStep, maxCatchUpSteps),
      mRoutines(mClock, this),
      mSceneRoot(std::make_unique<Element>("SceneRoot")),
      mPersistentRoot(std::make_unique<Element>("PersistentRoot")) {
    mSceneRoot->AttachTo(this);
    mPersistentRoot->AttachTo(this);
    SetCanvasSize(REFERENCE_CANVAS);
}

Stage::~Stage() {
    // Routine frames may hold element references: end them while the tree is whole.
    mRoutines.StopAll();
    mSceneRoot.reset();
    mPersistentRoot.reset();
}

RoutineId Stage::StartDetached(Routine routine) {
    return mPersistentRoot->StartRoutine(std::move(routine));
}

void Stage::BeginFrame(double seconds) {
    mClock.BeginFrame(seconds);
}

int Stage::RunFixedSteps() {
    return mClock.RunFixedSteps([this] { mRoutines.RunFixedStep(); });
}

void Stage::RunFrameRoutines() {
    mRoutines.RunFrame();
}

void Stage::SetCanvasSize(Vector2 size) {
    mCanvasSize = size;
    mSceneRoot->SetSize(size);
    mPersistentRoot->SetSize(size);
    MarkChanged();
    std::erase_if(mViewListeners, [](const auto& entry) { return !entry.first.IsAlive(); });
    const auto listeners = mViewListeners;  // a listener may add another
    for (const auto& [owner, listener] : listeners) {
        if (owner.IsAlive() && listener) {
            listener();
        }
    }
}

void Stage::AddViewListener(const ElementRef& owner, std::function<void()> listener) {
    // The listeners of scenes gone go now, not at the next resize (which may never come).
    std::erase_if(mViewListeners, [](const auto& entry) { return !entry.first.IsAlive(); });
    mViewListeners.emplace_back(owner, std::move(listener));
}

bool Stage::TakeChanged() {
    const bool changed = mChanged;
    mChanged = false;
    return changed;
}

TextInput* Stage::FocusedInput() const {
    // Most of the time nothing that types holds the focus: the screen on top is only looked for then.
    Element* holder = mKeys.Holder();
    TextInput* input = holder != nullptr ? holder->GetComponent<TextInput>() : nullptr;
    return input != nullptr && mKeys.Focused() == holder ? input : nullptr;
}

void Stage::SetMeasurer(const TextMeasurer* measurer) {
    mMeasurer = measurer;
    MarkChanged();
}

void Stage::OnElementDeactivated(Element& element) {
    mKeys.OnElementDeactivated(element);
    mRoutines.StopOrphaned();
    MarkChanged();
}

void Stage::OnElementDestroyed(Element& element) {
    mRoutines.StopHostedBy(element);
    MarkChanged();
}

}  // namespace platform
