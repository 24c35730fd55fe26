#pragma once

#include <cstdint>
#include <string>

#include "rules/SeatIndex.h"

namespace Playing {

enum class PlayingEventCodes : std::int32_t { HANDLE_USER_TURN = 0, NONE = 1 };

// A table event: for HANDLE_USER_TURN, obj is the seat that is to act.
struct EventMessage {
    PlayingEventCodes eventCode = PlayingEventCodes::NONE;
    SeatIndex obj = SeatIndex::BottomSeatIndex;

    // "{What=>HANDLE_USER_TURN,OBJ=>LeftSeatIndex}"
    std::string ToString() const;
    static std::string GetName(PlayingEventCodes code);
};

}  // namespace Playing
