// Interface art: buttons, switches and check boxes, panels, the speech bubble and the banner.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// UI/ButtonPrimary.png, ButtonSecondary.png, ButtonDanger.png (300 × 96), ButtonRound.png (96 × 96),
// SwitchOn.png, SwitchOff.png (112 × 60), SwitchKnob.png (60 × 60), CheckboxOn.png, CheckboxOff.png (56 ×
// 56), Panel.png (900 × 600), SpeechBubble.png (200 × 100), Banner.png (720 × 96).
void BakeUiArt(OutputFolder& out);

}  // namespace Tools
