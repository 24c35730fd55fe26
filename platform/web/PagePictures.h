#pragma once

#include <string>

#include "platform/sdl/SdlEarlyImages.h"

namespace platform {

// The first scene's pictures as the page had the browser decode them, on the
// browser's own threads while the program downloaded and compiled
// (index.html, js/pictures-pre.js): the first frame does not wait for the
// game's decoders. Each is taken once; a picture the page has not is decoded
// by the game as any other.
class PagePictures final : public SdlEarlyImages {
public:
    Decoded Take(const std::string& path) override;
    bool AllTaken() override;
};

}  // namespace platform
