// Marks on the table around seats and piles.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// UI/TurnGlow.png (176 × 176, a glowing ring that fits around the avatar),
// UI/PileOutline.png (193 × 242, dashed place of an empty suit pile),
// UI/LastPlayOutline.png (217 × 266, a white ring that shows around a card),
// UI/Avatar.png (128 × 128, a neutral seat portrait).
void BakeTableMarks(OutputFolder& out);

}  // namespace Tools
