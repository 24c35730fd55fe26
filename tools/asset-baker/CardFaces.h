// The face base of a card (the blank the ranks and symbols are laid on), one per card style.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// CardResources/BackGrounds/Icons/00.png (Default) and 01.png (Type1), 193 × 242.
void BakeCardFaces(OutputFolder& out);

}  // namespace Tools
