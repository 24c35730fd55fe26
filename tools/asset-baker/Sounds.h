// The game's sound effects, synthesised.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// Sounds/ButtonClick.wav, CardDistribute.wav, CardThrow.wav, PlayerTurn.wav, WrongMoveNotification.wav.
void BakeSounds(OutputFolder& out);

}  // namespace Tools
