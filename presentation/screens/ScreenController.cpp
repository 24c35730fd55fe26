/*
 * Pushes screens and dialogs on one stack, opens and closes them, and turns the back key into a
 * close of the top entry. OpenScreen leaves the earlier entry on the stack but closed, while
 * OpenDialog does not touch it; CloseScreen reads that difference from IsOpened to choose between
 * Open and OnResume for the entry it uncovers. Entries are reached through StackEntry::Get, which
 * gives null once a tracked element is gone.
 */
#include "presentation/screens/ScreenController.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"
#include "common/core/TypeName.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "presentation/screens/BaseScreen.h"
#include "presentation/screens/GameManagerContract.h"
#include "settings/MySoundManager.h"

namespace Game::Screen {

namespace {

// The back key goes down during a frame's input; this check runs after it, in
// the same frame, on every frame with input while its host lives.
platform::Routine PollBackKey(platform::ElementRef host, platform::Application* app) {
    while (host.Get() != nullptr) {
        co_await platform::NextInputFrame();
        // The host can be destroyed while the routine waits, so it is checked again before app is
        // used; the controller's destructor ends the polling this way.
        if (host.Get() == nullptr) {
            co_return;
        }
        if (app->BackPressedThisFrame()) {
            if (ScreenController* controller = ScreenController::Instance()) {
                controller->OnBackPressed();
            }
        }
    }
}

ScreenController::StackEntry MakeEntry(IScreen* screen) {
    ScreenController::StackEntry entry;
    entry.screen = screen;
    // An IScreen that is not a component has no element to watch: tracked stays false and Get
    // returns its pointer without a liveness test, so such a screen must outlive its entry.
    if (auto* component = dynamic_cast<platform::Component*>(screen)) {
        entry.element = component->Owner().Ref();
        entry.tracked = true;
    }
    return entry;
}

// What is opened is drawn (and pressed) above everything already shown, wherever
// the scene's layout listed it: at each level below the stage's roots the element
// (then its parent, and so on) moves just above its topmost shown sibling. Hidden
// siblings keep their place, so the tree's order (and what a lookup by name finds
// first) only changes when something shown really was on top.
void RaiseAboveShownSiblings(platform::Element& element) {
    const auto& siblings = element.Parent()->Children();
    const int own = element.SiblingIndex();
    for (int i = static_cast<int>(siblings.size()) - 1; i > own; --i) {
        if (siblings[static_cast<std::size_t>(i)]->IsActiveSelf()) {
            // With children X, B, C, D, E, where C and E are hidden and X is raised, the scan
            // skips E at 4, finds D at 3 and gives X index 3: B, C, D, X, E. It returns at once
            // because the move changes the list being scanned.
            element.SetSiblingIndex(i);
            return;
        }
    }
}

void BringToFront(const ScreenController::StackEntry& entry) {
    if (entry.Get() == nullptr) {
        return;
    }
    for (platform::Element* element = entry.element.Get(); element != nullptr && element->Parent() != nullptr;
         element = element->Parent()) {
        RaiseAboveShownSiblings(*element);
    }
}

}  // namespace

std::string ScreenController::StackEntry::ToString() const {
    IScreen* live = Get();
    if (live == nullptr) {
        return "NULL";
    }
    std::string text = SimpleTypeName(typeid(*live));
    if (platform::Element* owner = element.Get()) {
        text += "(" + owner->Name() + ")";
    }
    return text;
}

ScreenController::ScreenController(platform::Application& app, Sounds::MySoundManager& sounds)
    : mScreens(app.SceneRoot()), mApp(app), mSounds(sounds) {
    // The Singleton base has already run, so a second instance is known here. It leaves before
    // creating a host, and its null mHost gives the destructor nothing to destroy.
    if (IsRemoved()) {
        MyLogger::LogWarning(this, "ScreenController exists already; this one stays inert");
        return;
    }
    mHost = &app.PersistentRoot().AddChild("ScreenController");
    mHost->StartRoutine(PollBackKey(mHost->Ref(), &app));
}

ScreenController::~ScreenController() {
    if (mHost != nullptr) {
        mHost->Destroy();
    }
}

IScreen* ScreenController::Top() const {
    return ScreenList.empty() ? nullptr : ScreenList.top().Get();
}

void ScreenController::OpenScreen(IScreen* screen, bool /*IsClosePrevious*/, ActionListener listener) {
    if (screen == nullptr) {
        MyLogger::LogWarning(this, "OpenScreen=>no screen given");
        return;
    }
    // Kept by value because the opening may finish later, when the stack has changed; the callback
    // then asks Get again whether that screen's element still lives.
    std::optional<StackEntry> previous;
    if (!ScreenList.empty()) {
        previous = ScreenList.top();
    }
    MyLogger::Log(this, [&] { return "ScreenList=>" + PrintDataExtension::GetFormatedString(ScreenList); });
    ScreenList.push(MakeEntry(screen));
    BringToFront(ScreenList.top());
    // Listeners run with the new entry already on top but before its Open, so they should not
    // expect it to be shown yet.
    NotifyStackChanged();
    // The previous screen is always closed once the new one is open; it stays
    // on the stack below.
    screen->Open([this, previous, listener]() {
        IScreen* below = previous ? previous->Get() : nullptr;
        if (below != nullptr) {
            MyLogger::Log(this, [&] { return "OpenScreen=>previousScreen=>" + previous->ToString(); });
            below->Close(listener);
        } else {
            MyLogger::Log(this, "OpenScreen=>previousScreen=>NULL");
            ActionExtension::Run(listener);
        }
    });
}

void ScreenController::OpenDialog(IScreen* screen, ActionListener listener) {
    if (screen == nullptr) {
        MyLogger::LogWarning(this, "OpenDialog=>no dialog given");
        return;
    }
    MyLogger::Log(this, [&] { return "ScreenList=>" + PrintDataExtension::GetFormatedString(ScreenList); });
    ScreenList.push(MakeEntry(screen));
    BringToFront(ScreenList.top());
    NotifyStackChanged();
    screen->Open(std::move(listener));
}

void ScreenController::CloseLastScreen() {
    if (ScreenList.empty()) {
        return;
    }
    mSounds.PlayButtonClickedSound();
    // Copied because pop destroys the stack's own entry, and popped before Close so that code run
    // by the closing already sees the stack without it.
    const StackEntry top = ScreenList.top();
    ScreenList.pop();
    if (IScreen* screen = top.Get()) {
        screen->Close({});
    }
    NotifyStackChanged();
}

void ScreenController::CloseScreen() {
    MyLogger::LogWarning(this, "CloseScreen");
    if (ScreenList.empty()) {
        MyLogger::LogWarning(this, "CloseScreen=>Only Single Screen Enabled");
        return;
    }
    CloseLastScreen();
    if (IScreen* below = Top()) {
        // With A below a dialog, A was not closed and only resumes; with A below a screen B, the
        // opening of B closed it, so it has to open again.
        if (below->IsOpened()) {
            below->OnResume({});
        } else {
            below->Open({});
        }
    }
}

void ScreenController::OnBackPressed() {
    MyLogger::LogWarning(this, "OnBackPressed");
    if (!HandleBackButtonResponse) {
        MyLogger::LogWarning(this,
                             "OnBackPressed=>HandleBackButtonResponse is False (Something is running...)");
        return;
    }
    if (!ScreenList.empty()) {
        IScreen* top = Top();
        if (top == nullptr || top->IsCancelable()) {
            CloseScreen();  // an entry whose element is gone is simply dropped
        } else {
            MyLogger::LogWarning(this, [&] {
                return "OnBackPressed=>" + SimpleTypeName(typeid(*top)) + " is not Cancelable";
            });
        }
        return;
    }
    MyLogger::LogWarning(this, "OnBackPressed=>Empty Stack");
    if (IGameManager* manager = IGameManager::Instance(); manager && manager->OnlySingleScreen) {
        const auto action = manager->OnlySingleScreen;  // the action may replace itself
        action();
    }
}

void ScreenController::ClearStackOnSceneChanges() {
    const bool hadEntries = !ScreenList.empty();
    while (!ScreenList.empty()) {
        // Entries get ClearData rather than Close. The stack listeners are told once, after the
        // loop, however many entries there were, and not at all if the stack was already empty.
        const StackEntry top = ScreenList.top();
        ScreenList.pop();
        if (IScreen* screen = top.Get()) {
            screen->ClearData();
        }
    }
    if (hadEntries) {
        NotifyStackChanged();
    }
}

void ScreenController::AddStackListener(const platform::ElementRef& owner, std::function<void()> listener) {
    std::erase_if(mStackListeners, [](const auto& entry) { return !entry.first.IsAlive(); });
    mStackListeners.emplace_back(owner, std::move(listener));
}

void ScreenController::NotifyStackChanged() {
    // A copy: a listener may add another.
    const auto listeners = mStackListeners;
    for (const auto& [owner, listener] : listeners) {
        // Tested just before the call, as an earlier listener may have destroyed this one's owner.
        // A listener added during the loop is first called at the next change.
        if (owner.IsAlive() && listener) {
            listener();
        }
    }
}

IScreen* ScreenController::FindScreenToLoad(EnumScreens screenId) {
    return mScreens.FindIf([screenId](const BaseScreen& screen) { return screen.screenId == screenId; });
}

void ScreenController::ClearList() {
    // The catalogue scans again only when its list is empty, so after a scene change this call
    // lets FindScreenToLoad see the new screens; the stack is not touched.
    mScreens.Clear();
}

}  // namespace Game::Screen
