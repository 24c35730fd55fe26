#include "table/CenterSingleBunchCardsController.h"

#include <fmt/format.h>

#include "common/core/MyLogger.h"
#include "common/core/PrintDataExtension.h"
#include "common/timing/TimerHelper.h"
#include "platform/Element.h"
#include "presentation/CardMotion.h"
#include "presentation/GameServices.h"
#include "settings/MySoundManager.h"
#include "table/SuitPileGeometry.h"

namespace Playing {

namespace {

Game::Vector2 CardSize() {
    return CardWidget::GetCardSizeForGivenResolution();
}

}  // namespace

CenterSingleBunchCardsController::CenterSingleBunchCardsController(
    platform::ElementRef host, Game::GameServices& services, const Game::TimerHelper& timers,
    const TablePace& pace, CardSuit suit, Game::Vector2 baseCardPosition,
    std::function<void()> actionOnFirstCardAdded)
    : mHost(std::move(host)),
      mServices(services),
      mTimers(timers),
      mPace(pace),
      mState(suit),
      mBaseCardPosition(baseCardPosition),
      mActionOnFirstCardAdded(std::move(actionOnFirstCardAdded)) {}

void CenterSingleBunchCardsController::AddCard(CardType type, CardWidget* targetCard,
                                               std::function<void()> listener) {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("AddCard-{0},targetCard-{1}", CardsExtension::GetCardTypeName(type),
                           CardText(targetCard));
    });
    mServices.Sounds().PlaySound(Game::Sounds::ESound::CardThrow);
    if (targetCard != nullptr) {
        targetCard->ShowFrontPanel();
        targetCard->SetBottomAnimationListener(-1, false);
        targetCard->Element().SetAsLastSibling();
    }
    if (!mState.Record(type, targetCard)) {
        return;
    }
    switch (type) {
        case CardType::HIGHER_CARD:
            RearrangeHigherCards(std::move(listener));
            break;
        case CardType::LOWER_CARD:
            RearrangeLowerCards(std::move(listener));
            break;
        case CardType::SEVENTH_CARD:
            RearrangeCenter7Card([first = mActionOnFirstCardAdded, listener = std::move(listener)] {
                if (first) {
                    first();
                }
                if (listener) {
                    listener();
                }
            });
            break;
    }
}

void CenterSingleBunchCardsController::MoveTo(CardWidget* card, Game::Vector2 target, float angleZ,
                                              std::function<void()> action) {
    platform::Element* host = mHost.Get();
    if (host == nullptr || card == nullptr) {
        return;  // the table is gone: nothing waits for this card any more
    }
    host->StartRoutine(
        MoveCardTo(mTimers, CardClaim::Take(card->Element().Ref()),
                   {target, CardWidget::FLOAT_CENTER_CARD_SCALE, platform::Rotation{0.0f, 0.0f, angleZ}},
                   mPace.Paced(ANIM_TIME), std::move(action)));
}

void CenterSingleBunchCardsController::RearrangeCenter7Card(std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeCenter7Card");
    CardWidget* seven = mState.Center7Card.value_or(nullptr);
    if (seven == nullptr) {
        if (action) {
            action();
        }
        return;
    }
    MoveTo(seven, mBaseCardPosition, SuitPileGeometry::CENTER_CARD_ROTATION, std::move(action));
}

void CenterSingleBunchCardsController::RearrangeLowerCards(std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeLowerCards");
    if (mState.LowerCards.empty()) {
        if (action) {
            action();
        }
        return;
    }
    const int n = static_cast<int>(mState.LowerCards.size());
    const auto xs = GetMarginForLowerCards(n, true);
    const auto ys = GetMarginForLowerCards(n, false);
    MoveTo(mState.LowerCards.back(), {xs.back(), ys.back()}, 0.0f, std::move(action));
}

void CenterSingleBunchCardsController::RearrangeHigherCards(std::function<void()> action) {
    Game::MyLogger::Log(this, "RearrangeHigherCards");
    if (mState.HigherCards.empty()) {
        if (action) {
            action();
        }
        return;
    }
    const int n = static_cast<int>(mState.HigherCards.size());
    const auto xs = GetMarginForHigherCards(n, true);
    const auto ys = GetMarginForHigherCards(n, false);
    MoveTo(mState.HigherCards.back(), {xs.back(), ys.back()}, 0.0f, std::move(action));
}

std::vector<float> CenterSingleBunchCardsController::GetMarginForLowerCards(int TotalCards,
                                                                            bool isLeft) const {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("GetMarginForLowerCards() called with: TotalCards = [{0}], isLeft = [{1}]",
                           TotalCards, isLeft ? "True" : "False");
    });
    auto positions =
        SuitPileGeometry::GetMarginForLowerCards(mBaseCardPosition, CardSize(), TotalCards, isLeft);
    Game::MyLogger::Log(this, [&] {
        return "GetMarginForLowerCards: tempPos=>" + Game::PrintDataExtension::GetFormatedString(positions);
    });
    return positions;
}

std::vector<float> CenterSingleBunchCardsController::GetMarginForHigherCards(int TotalCards,
                                                                             bool isLeft) const {
    Game::MyLogger::Log(this, [&] {
        return fmt::format("GetMarginForHigherCards() called with: TotalCards = [{0}], isLeft = [{1} ]",
                           TotalCards, isLeft ? "True" : "False");
    });
    auto positions =
        SuitPileGeometry::GetMarginForHigherCards(mBaseCardPosition, CardSize(), TotalCards, isLeft);
    Game::MyLogger::Log(this, [&] {
        return "GetMarginForHigherCards: tempPos=>" + Game::PrintDataExtension::GetFormatedString(positions);
    });
    return positions;
}

}  // namespace Playing
