#include "presentation/HandMoves.h"

#include <algorithm>
#include <optional>

#include "common/core/ActionExtension.h"
#include "platform/Elements.h"
#include "presentation/CardMotion.h"
#include "presentation/CardWidget.h"
#include "settings/ColorManger.h"

namespace Playing {

namespace {

struct CardMove {
    CardClaim claim;
    Game::Vector2 from;
    Game::Vector2 to;
    float fromScale = 1.0f;
    float toScale = 1.0f;
};

// Moves one card linearly from where it is to its slot.
platform::Routine MoveCard(Game::TimerHelper timer, double startTime, float duration, CardMove move) {
    return MoveCardTo(timer, move.claim, {move.to, move.toScale, std::nullopt}, duration, {}, startTime,
                      {move.from, move.fromScale});
}

// Takes a card's start values when its turn to move comes, so a card moved by
// someone else meanwhile starts from where it really is.
CardMove StartOf(const CardClaim& claim, Game::Vector2 to, float toScale, bool raise) {
    CardMove move{claim, to, to, toScale, toScale};
    if (platform::Element* element = claim.Held()) {
        move.from = element->Position();
        move.fromScale = element->Scale();
        if (raise) {
            move.fromScale = CardWidget::FLOAT_CENTER_CARD_SCALE;
            element->SetAsLastSibling();
        }
    }
    return move;
}

// What a hand's cards show once its lay-out has ended: their places and
// scale, their face and their tint. A lay-out stopped before its end (its host
// hidden or gone) gives it at once to every card it still holds. The claims
// and slots are the lay-out's own, in the same routine frame.
struct HandEnd {
    const std::vector<CardClaim>& claims;
    const std::vector<Game::Vector2>& slots;
    float scale = 1.0f;
    std::optional<bool> faceUp;           // none: the face stays as it is
    std::optional<platform::Color> tint;  // none: no tint

    void Apply() const {
        for (std::size_t i = 0; i < claims.size(); ++i) {
            CardWidget* widget = claims[i].HeldWidget();
            if (widget == nullptr) {
                continue;
            }
            PlaceCard(widget->Element(), {slots[i], scale, std::nullopt});
            if (faceUp) {
                *faceUp ? widget->ShowFrontPanel() : widget->ShowBackground();
            }
            tint ? widget->SetColorFilter(*tint) : widget->ClearColorFilter();
        }
    }
};

struct HandEndOnCut {
    const HandEnd& end;
    bool ended = false;

    explicit HandEndOnCut(const HandEnd& handEnd) : end(handEnd) {}

    HandEndOnCut(const HandEndOnCut&) = delete;
    HandEndOnCut& operator=(const HandEndOnCut&) = delete;
    ~HandEndOnCut() {
        if (!ended) {
            end.Apply();
        }
    }
};

}  // namespace

std::vector<CardClaim> ClaimAll(const std::vector<platform::ElementRef>& cards) {
    std::vector<CardClaim> claims;
    claims.reserve(cards.size());
    for (const auto& card : cards) {
        claims.push_back(CardClaim::Take(card));
    }
    return claims;
}

platform::Routine LayOutHand(Game::TimerHelper timer, std::vector<CardClaim> claims,
                             std::vector<Game::Vector2> slots, float targetScale, bool newIsFirstTime,
                             bool faceUp, bool movesAlone, float stepTime,
                             std::function<void()> actionListener) {
    const HandEnd end{claims, slots, targetScale, faceUp, std::nullopt};
    HandEndOnCut endOnCut{end};
    // Each move starts at the previous one's planned end, so the chain keeps
    // its total time whichever fixed step each move ends on.
    double startTime = timer.Now();
    // Up to the last card's start (reckoned as the loop below reckons it); a
    // scope that ends now is none.
    double lastStart = startTime;
    for (std::size_t i = 1; i < claims.size(); ++i) {
        lastStart += static_cast<double>(stepTime);
    }
    const bool samplesOnly = movesAlone && !newIsFirstTime;
    platform::SamplingScopeAwaiter samples = timer.SampleOnlyUntil(samplesOnly ? lastStart : startTime);
    const platform::SamplingScope scope = co_await samples;
    for (std::size_t i = 0; i < claims.size(); ++i) {
        if (CardWidget* widget = claims[i].HeldWidget()) {
            widget->ClearColorFilter();
        }
        platform::Routine step =
            MoveCard(timer, startTime, stepTime, StartOf(claims[i], slots[i], targetScale, newIsFirstTime));
        co_await step;
        startTime += static_cast<double>(stepTime);
    }
    platform::RoutineWaitAwaiter settle =
        timer.WaitFor(std::max(0.0, startTime + static_cast<double>(stepTime) - timer.Now()));
    co_await settle;
    endOnCut.ended = true;
    for (const CardClaim& claim : claims) {
        if (CardWidget* widget = claim.HeldWidget()) {
            faceUp ? widget->ShowFrontPanel() : widget->ShowBackground();
        }
    }
    Game::ActionExtension::Run(actionListener);
}

platform::Routine LiftHintCards(Game::TimerHelper timer, std::vector<CardClaim> claims,
                                std::vector<Game::Vector2> slots, float lift, bool newIsFirstTime,
                                float stepTime, std::function<void()> actionListener) {
    std::vector<Game::Vector2> lifted = slots;
    for (auto& slot : lifted) {
        slot.y += lift;
    }
    const HandEnd end{claims, lifted, CardWidget::FLOAT_BOTTOM_SCALE, std::nullopt,
                      Game::ColorManger::CardHintYellow};
    HandEndOnCut endOnCut{end};
    double startTime = timer.Now();
    for (std::size_t i = 0; i < claims.size(); ++i) {
        CardWidget* widget = claims[i].HeldWidget();
        if (widget == nullptr) {
            continue;
        }
        widget->SetColorFilter(Game::ColorManger::CardHintYellow);
        CardMove move = StartOf(claims[i], lifted[i], CardWidget::FLOAT_BOTTOM_SCALE, newIsFirstTime);
        move.from = slots[i];
        platform::Routine step = MoveCard(timer, startTime, stepTime, move);
        co_await step;
        startTime += static_cast<double>(stepTime);
    }
    platform::RoutineWaitAwaiter settle =
        timer.WaitFor(std::max(0.0, startTime + static_cast<double>(stepTime) - timer.Now()));
    co_await settle;
    endOnCut.ended = true;
    Game::ActionExtension::Run(actionListener);
}

platform::Routine NoMove() {
    co_return;
}

}  // namespace Playing
