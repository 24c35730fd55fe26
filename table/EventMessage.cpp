/*
 * Formats a table event as text; any code but HANDLE_USER_TURN reads NONE.
 */
#include "table/EventMessage.h"

#include <fmt/format.h>

namespace Playing {

std::string EventMessage::GetName(PlayingEventCodes code) {
    return code == PlayingEventCodes::HANDLE_USER_TURN ? "HANDLE_USER_TURN" : "NONE";
}

std::string EventMessage::ToString() const {
    // Doubled braces print as single ones.
    return fmt::format("{{What=>{0},OBJ=>{1}}}", GetName(eventCode), SeatIndexExtension::GetName(obj));
}

}  // namespace Playing
