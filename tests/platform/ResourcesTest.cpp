#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

TEST(ResourcesTest, AFolderListsItsImagesInFileNameOrderAndLoadsEachOnce) {
    test::TempFolder assets;
    const std::string folder = "CardResources/CardComponents/Default/Ranks/Heart/";
    for (const char* name : {"10.png", "02.png", "01.png", "03.PNG", "11.jpg"}) {
        test::WritePngHeader(assets / (folder + name), 48, 56);
    }
    test::WriteFile(assets / (folder + "notes.txt"), "not an image");
    test::WriteFile(assets / (folder + "sub/12.png"), "in a sub-folder");

    HeadlessBackend backend;
    Resources resources(backend, assets.Path());
    const std::vector<Sprite> sprites = resources.LoadAllFromFolder(folder);
    std::vector<std::string> paths;
    for (const Sprite& sprite : sprites) {
        paths.push_back(sprite.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "01.png", folder + "02.png", folder + "03.PNG",
                                               folder + "10.png", folder + "11.jpg"}));
    EXPECT_EQ(sprites[0].size, (PixelSize{48, 56}));
    EXPECT_EQ(resources.LoadSprite(folder + "10.png").image, sprites[3].image);  // cached, not loaded again
    EXPECT_TRUE(resources.LoadAllFromFolder("No/Such/Folder").empty());

    LogRecorder logs;
    EXPECT_FALSE(resources.LoadSprite("UI/missing.png").IsValid());
    EXPECT_TRUE(logs.Contains("Image not loaded"));
}

TEST(ResourcesTest, FontsComeFromTheAssetsOrElseFromTheSystemFolder) {
    test::TempFolder assets;
    HeadlessBackend backend;
    Resources resources(backend, assets.Path());
    EXPECT_EQ(resources.FontPath(FontStyle::Bold),
              std::string(Resources::SYSTEM_FONT_FOLDER) + "DejaVuSans-Bold.ttf");
    test::WriteFile(assets / Resources::REGULAR_FONT, "packaged font");
    EXPECT_EQ(resources.FontPath(FontStyle::Regular), assets / Resources::REGULAR_FONT);
    const FontInfo font = resources.GetFont(24, FontStyle::Regular);
    EXPECT_TRUE(font.handle.IsValid());
    EXPECT_EQ(resources.GetFont(24, FontStyle::Regular).handle, font.handle);
    EXPECT_NE(resources.GetFont(25, FontStyle::Regular).handle, font.handle);
}

}  // namespace
}  // namespace platform
