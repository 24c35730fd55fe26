#pragma once

#include "presentation/UserPanelController.h"
#include "rules/SeatIndex.h"

namespace Playing {

// One row of the table's seat list: a seat and the panel that shows it.
struct UserDataPanel {
    SeatIndex seatIndex = SeatIndex::BottomSeatIndex;
    UserPanelController* data = nullptr;
};

}  // namespace Playing
