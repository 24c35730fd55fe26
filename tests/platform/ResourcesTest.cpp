/*
 * Checks how Resources turns asset paths into files, sprites and fonts, using temporary folders
 * and a headless driver. Images are small header stubs, since the tests look only at sizes, paths
 * and handles. Several tests give competing files different sizes or names, so that the result
 * tells which one was chosen.
 */
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

TEST(ResourcesTest, AnInstalledProgramFindsItsAssetsBesideItsOwnFolder) {
    test::TempFolder prefix;
    // Asked before the manifest is written: it is manifest.json under share/pellmara that makes
    // the folder count as installed.
    EXPECT_FALSE(Resources::InstalledAssetRoot(prefix / "bin").has_value()) << "a build tree has none";
    test::WriteFile(prefix / "share/pellmara/manifest.json", "{}");
    const auto root = Resources::InstalledAssetRoot(prefix / "bin");
    ASSERT_TRUE(root.has_value());
    // The expected path is normalised, so the root must come back without a ".." step: for /x/bin
    // it is /x/share/pellmara.
    EXPECT_EQ(*root, (std::filesystem::path(prefix.Path()) / "share/pellmara").lexically_normal().string());
}

TEST(ResourcesTest, AMissingPngLoadsFromTheWebpOfTheSameName) {
    test::TempFolder assets;
    // A lossless WebP header of 1920 x 1080: "RIFF", size, "WEBPVP8L", size, 0x2F, 14 + 14 bits.
    const std::uint32_t bits = (1920 - 1) | ((1080 - 1) << 14);
    // The length is given because the text contains zero bytes; without it the string would end
    // after "RIFF". 4 + 4 + 8 + 4 + 1 makes 21.
    std::string webp = std::string("RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2F", 21);
    for (int i = 0; i < 4; ++i) {
        webp += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    test::WriteFile(assets / "Backgrounds/red.webp", webp);
    test::WritePngHeader(assets / "Backgrounds/green.png", 4, 4);
    // Green exists in both formats with different sizes, so a size of 4 x 4 proves that the PNG
    // was used.
    test::WriteFile(assets / "Backgrounds/green.webp", webp);

    HeadlessDriver driver;
    Resources resources(driver, assets.Path());
    EXPECT_TRUE(resources.Exists("Backgrounds/red.png"));
    const Sprite red = resources.LoadSprite("Backgrounds/red.png");
    ASSERT_TRUE(red.IsValid());
    EXPECT_EQ(red.size, (PixelSize{1920, 1080}));
    EXPECT_EQ(resources.LoadSprite("Backgrounds/green.png").size, (PixelSize{4, 4})) << "the PNG comes first";
    EXPECT_FALSE(resources.Exists("Backgrounds/blue.png"));
}

TEST(ResourcesTest, AFolderListsItsImagesInFileNameOrderAndLoadsEachOnce) {
    test::TempFolder assets;
    const std::string folder = "CardResources/CardComponents/Default/Ranks/Heart/";
    // Written out of order, with an upper-case extension and a JPEG name among them, so the list
    // must be sorted by name and match extensions in any case. The text file and the sub-folder
    // must stay out.
    for (const char* name : {"10.png", "02.png", "01.png", "03.PNG", "11.jpg"}) {
        test::WritePngHeader(assets / (folder + name), 48, 56);
    }
    test::WriteFile(assets / (folder + "notes.txt"), "not an image");
    test::WriteFile(assets / (folder + "sub/12.png"), "in a sub-folder");

    HeadlessDriver driver;
    Resources resources(driver, assets.Path());
    const std::vector<Sprite> sprites = resources.LoadAllFromFolder(folder);
    std::vector<std::string> paths;
    for (const Sprite& sprite : sprites) {
        paths.push_back(sprite.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "01.png", folder + "02.png", folder + "03.PNG",
                                               folder + "10.png", folder + "11.jpg"}));
    EXPECT_EQ(sprites[0].size, (PixelSize{48, 56}));
    // Index 3 is 10.png in the sorted list; an equal image handle shows that single loads and
    // folder loads share one cache.
    EXPECT_EQ(resources.LoadSprite(folder + "10.png").image, sprites[3].image);  // cached, not loaded again
    EXPECT_TRUE(resources.LoadAllFromFolder("No/Such/Folder").empty());

    LogRecorder logs;
    EXPECT_FALSE(resources.LoadSprite("UI/missing.png").IsValid());
    EXPECT_TRUE(logs.Contains("Image not loaded"));
}

TEST(ResourcesTest, FontsComeFromTheAssetsOrElseFromTheSystemFolder) {
    test::TempFolder assets;
    HeadlessDriver driver;
    Resources resources(driver, assets.Path());
    EXPECT_EQ(resources.FontPath(FontStyle::Bold),
              std::string(Resources::SYSTEM_FONT_FOLDER) + "DejaVuSans-Bold.ttf");
    // The file appears after Resources was built and is still found, so the search happens on
    // request. Its content is no real font, which is enough for the headless driver to give a
    // handle.
    test::WriteFile(assets / Resources::REGULAR_FONT, "packaged font");
    EXPECT_EQ(resources.FontPath(FontStyle::Regular), assets / Resources::REGULAR_FONT);
    const FontInfo font = resources.GetFont(24, FontStyle::Regular);
    EXPECT_TRUE(font.handle.IsValid());
    EXPECT_EQ(resources.GetFont(24, FontStyle::Regular).handle, font.handle);
    // The size is part of what identifies a cached font, so 25 gets a handle of its own.
    EXPECT_NE(resources.GetFont(25, FontStyle::Regular).handle, font.handle);
}

}  // namespace
}  // namespace platform
