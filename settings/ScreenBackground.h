#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

enum class EScreenBackgroundColor : std::int32_t { RED = 0, GREEN = 1, BLUE = 2, PURPLE = 3 };

// One configured background: a colour and its image (a resource name).
struct ScreenBackgroundItem {
    EScreenBackgroundColor color = EScreenBackgroundColor::RED;
    std::string sprite;
};

// The stored table colour, shared by the home screen and the table.
class ScreenBackgroundPreferenceManager {
public:
    static inline const std::string KeyBackgroundColor = "backgroundColor";
    static inline const std::string KeyRed = "red";
    static inline const std::string KeyGreen = "green";
    static inline const std::string KeyBlue = "blue";
    static inline const std::string KeyPurple = "purple";

    static std::string GetTableColor();
    // Reports the change to analytics, then stores it.
    static void ChangeTableTo(const std::string& newValue);
};

// The configured backgrounds and the current colour's image. One instance for
// the run, owned by the app.
class ScreenBackgroundController {
public:
    // The list must hold at least one item.
    explicit ScreenBackgroundController(std::vector<ScreenBackgroundItem> backgrounds);
    // The four table colours of the baked assets, red first.
    static ScreenBackgroundController WithBakedBackgrounds();

    const std::vector<ScreenBackgroundItem>& Backgrounds() const { return mBackgrounds; }
    // The first item of that colour, else the first item.
    const ScreenBackgroundItem& GetBackgroundByColor(EScreenBackgroundColor color) const;
    // red -> green -> blue -> purple -> red; an unknown stored colour stays as it is.
    void ChangeToNextBackground();
    // The stored colour's image, or none when the stored colour is not one of the four.
    std::optional<std::string> GetBackgroundSprite() const;
    // The image of a colour by its key ("red", ...), or none for any other key.
    std::optional<std::string> GetBackgroundSpriteOf(const std::string& colorKey) const;

private:
    std::vector<ScreenBackgroundItem> mBackgrounds;
};

}  // namespace Game
