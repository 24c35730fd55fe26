/*
 * Stands in for a platform by keeping plain vectors instead of real resources. Each loader appends
 * an entry and hands out its index plus one as the handle id, and later calls look the id up
 * again, so entries must stay in place once added. Draw calls collect in working lists between
 * BeginFrame and EndFrame, which then swaps them into the last-frame lists that the accessors
 * return. Sounds are stamped with the virtual clock that SetTime moves. Image sizes and clip
 * lengths come from file headers, without decoding pixels or samples.
 */
#include "platform/headless/HeadlessDriver.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <thread>

#include "common/core/MyLogger.h"
#include "platform/files/FileUtil.h"
#include "platform/text/TextMeasurer.h"

namespace platform {

namespace {

// Each byte is widened to 32 bits before its shift; as a plain int, a byte of 0x80 or more shifted
// by 24 would run into the sign bit.
std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

// The size in a PNG's IHDR chunk or a lossless WebP's VP8L header (installed
// felts are WebP); zero for anything else.
PixelSize PngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // 25 bytes reach the end of the WebP size field (offsets 21 to 24); the PNG height already
    // ends at offset 23. Zero-filled, so a short file leaves zeros rather than stray values.
    std::array<unsigned char, 25> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<std::size_t>(file.gcount());
    constexpr std::array<unsigned char, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Eight signature bytes, then the first chunk's length and type, put the width at offset 16
    // and the height at 20, so 24 bytes are enough here.
    if (got >= 24 && std::equal(SIGNATURE.begin(), SIGNATURE.end(), header.begin())) {
        return {static_cast<int>(BigEndian32(&header[16])), static_cast<int>(BigEndian32(&header[20]))};
    }
    const auto text = [&header](std::size_t at, std::string_view tag) {
        return std::equal(tag.begin(), tag.end(), header.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (got == header.size() && text(0, "RIFF") && text(8, "WEBPVP8L") && header[20] == 0x2F) {
        // 14 bits of width - 1, then 14 bits of height - 1, least significant first.
        const std::uint32_t bits = LittleEndian32(&header[21]);
        // For 1920 x 1080 the field holds 1919 + (1079 << 14): the low 14 bits give 1919 + 1, the
        // next 14 give 1079 + 1. The mask also drops the four bits left on top.
        return {static_cast<int>((bits & 0x3FFF) + 1), static_cast<int>(((bits >> 14) & 0x3FFF) + 1)};
    }
    return {};
}

// The playing time of a RIFF/WAVE file from its fmt and data chunks; zero when unknown.
float WavLength(const std::string& path) {
    const auto content = FileUtil::Read(path);
    if (!content || content->size() < 12 || content->compare(0, 4, "RIFF") != 0 ||
        content->compare(8, 4, "WAVE") != 0) {
        return 0.0f;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(content->data());
    std::uint32_t byteRate = 0;
    std::uint32_t dataSize = 0;
    // Walks the chunks after the 12-byte RIFF header. Each begins with a four-character name and a
    // four-byte size, so eight bytes must remain to read them; chunks of other names are stepped
    // over.
    for (std::size_t at = 12; at + 8 <= content->size();) {
        const std::uint32_t size = LittleEndian32(bytes + at + 4);
        if (content->compare(at, 4, "fmt ") == 0 && at + 16 <= content->size()) {
            byteRate = LittleEndian32(bytes + at + 16);
        } else if (content->compare(at, 4, "data") == 0) {
            dataSize = size;
        }
        // An odd-sized chunk is followed by a pad byte that its size doesn't count: a size of 5
        // moves on by 14.
        at += 8 + size + (size % 2);
    }
    // 88200 data bytes at 44100 bytes a second give 2.0 seconds. Without a fmt chunk the rate
    // stays 0 and must not be divided by.
    return byteRate == 0 ? 0.0f : static_cast<float>(dataSize) / static_cast<float>(byteRate);
}

template <class H>
std::string PathAt(const std::vector<std::string>& paths, H handle) {
    // Id 1 is the first entry. An invalid handle or one past the end gives an empty string instead
    // of reading outside the vector.
    return handle.IsValid() && handle.id <= paths.size() ? paths[handle.id - 1] : std::string();
}

}  // namespace

HeadlessDriver::HeadlessDriver(PixelSize drawable) : mDrawable(drawable) {}

void HeadlessDriver::SetTime(double seconds) {
    if (!mRealTimeGate || !mRealTimeGate()) {
        // Forgetting the anchor makes the next busy stretch start its own; an old one would count
        // the idle time as already waited and let the clock run ahead.
        mRealTimeAnchor.reset();
        mNow = seconds;
        return;
    }
    const auto real = std::chrono::steady_clock::now();
    if (!mRealTimeAnchor) {
        mRealTimeAnchor.emplace(mNow, real);
    }
    // With the anchor at virtual 10.0 and 0.2 real seconds gone since, 10.2 is allowed, so a move
    // to 10.5 sleeps 0.3. Measuring from the anchor and not from the last call keeps small
    // oversleeps from adding up.
    const double allowed =
        mRealTimeAnchor->first + std::chrono::duration<double>(real - mRealTimeAnchor->second).count();
    if (seconds > allowed) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - allowed));
    }
    mNow = seconds;
}

void HeadlessDriver::SetDrawableSize(PixelSize size) {
    mDrawable = size;
    InputEvent resized;
    resized.type = InputEventType::Resized;
    PushEvent(std::move(resized));
}

void HeadlessDriver::SetDisplay(PixelSize size, float dpi) {
    mDisplay = size;
    mDpi = dpi;
}

std::string HeadlessDriver::PathOf(ImageHandle image) const {
    return PathAt(mImagePaths, image);
}

std::string HeadlessDriver::PathOf(ClipHandle clip) const {
    return PathAt(mClipPaths, clip);
}

void HeadlessDriver::PollEvents(std::vector<InputEvent>& events) {
    // Appends to what the caller already holds, and empties the queue so that an event is
    // delivered once.
    for (InputEvent& event : mQueued) {
        events.push_back(std::move(event));
    }
    mQueued.clear();
}

void HeadlessDriver::BeginFrame(const Color&) {
    mInFrame = true;
    // After EndFrame's swap these lists hold an older frame, so they must be emptied before new
    // draws are added.
    mImages.clear();
    mTexts.clear();
    mRects.clear();
}

void HeadlessDriver::DrawImage(const ImageDraw& draw) {
    if (mInFrame && draw.image.IsValid()) {
        mImages.push_back({PathOf(draw.image), draw});
    }
}

void HeadlessDriver::FillRect(const RectDraw& draw) {
    if (mInFrame) {
        mRects.push_back(draw);
    }
}

void HeadlessDriver::DrawText(const TextDraw& draw) {
    if (!mInFrame || !draw.font.IsValid() || draw.font.id > mFonts.size()) {
        return;
    }
    const Font& font = mFonts[draw.font.id - 1];
    // The draw's text is only a view of the caller's characters, so the record takes its own copy
    // and the view is emptied before it could outlive them.
    DrawnText drawn{std::string(draw.text), font.pixelSize, font.style, draw};
    drawn.draw.text = {};
    mTexts.push_back(std::move(drawn));
}

void HeadlessDriver::EndFrame() {
    // An EndFrame without a BeginFrame neither counts as a frame nor replaces the last recorded
    // one.
    if (!mInFrame) {
        return;
    }
    mInFrame = false;
    ++mFramesPresented;
    mLastImages.swap(mImages);
    mLastTexts.swap(mTexts);
    mLastRects.swap(mRects);
}

bool HeadlessDriver::SaveScreenshot(const std::string& path) {
    // The line keeps the title it was known by (the class was renamed).
    Game::MyLogger::LogWarning(Game::LogTitle::Named("HeadlessBackend"),
                               [&path] { return "No pixels to save without a window: " + path; });
    return false;
}

ImageInfo HeadlessDriver::LoadImage(const std::string& path) {
    if (!FileUtil::Exists(path)) {
        return {};
    }
    // Loading the same path twice gives two handles. A file of an unrecognised format still gets a
    // handle, with a zero size.
    mImagePaths.push_back(path);
    return {ImageHandle{static_cast<std::uint32_t>(mImagePaths.size())}, PngSize(path)};
}

// Registers nothing. No value means the file is missing; a zero size means it exists but its
// header wasn't recognised.
std::optional<PixelSize> HeadlessDriver::CheckImage(const std::string& path) {
    if (!FileUtil::Exists(path)) {
        return std::nullopt;
    }
    return PngSize(path);
}

FontInfo HeadlessDriver::LoadFont(const std::string& path, int pixelSize, FontStyle style) {
    if (pixelSize <= 0 || !FileUtil::Exists(path)) {
        return {};
    }
    // The file need only exist: its contents don't affect the metrics, which follow from the pixel
    // size alone.
    mFonts.push_back({pixelSize, style});
    const auto size = static_cast<float>(pixelSize);
    return {FontHandle{static_cast<std::uint32_t>(mFonts.size())}, size * FixedWidthMeasurer::LINE_HEIGHT,
            size * 0.95f};
}

PixelPoint HeadlessDriver::MeasureText(FontHandle font, std::string_view text) {
    if (!font.IsValid() || font.id > mFonts.size()) {
        return {};
    }
    const auto size = static_cast<float>(mFonts[font.id - 1].pixelSize);
    // Four characters at pixel size 20 measure 4 * 20 * 0.5 = 40 wide and 20 * 1.2 = 24 high. The
    // height is that of one line whatever the text holds.
    return {static_cast<float>(FixedWidthMeasurer::CodePointCount(text)) * size *
                FixedWidthMeasurer::CHARACTER_WIDTH,
            size * FixedWidthMeasurer::LINE_HEIGHT};
}

ClipInfo HeadlessDriver::LoadClip(const std::string& path) {
    if (!FileUtil::Exists(path)) {
        return {};
    }
    mClipPaths.push_back(path);
    return {ClipHandle{static_cast<std::uint32_t>(mClipPaths.size())}, WavLength(path)};
}

ChannelHandle HeadlessDriver::CreateChannel() {
    mChannels.emplace_back();
    return ChannelHandle{static_cast<std::uint32_t>(mChannels.size())};
}

void HeadlessDriver::SetChannel(ChannelHandle channel, const ChannelSettings& settings) {
    if (channel.IsValid() && channel.id <= mChannels.size()) {
        mChannels[channel.id - 1] = settings;
    }
}

void HeadlessDriver::Play(ChannelHandle channel) {
    if (!channel.IsValid() || channel.id > mChannels.size()) {
        return;
    }
    const ChannelSettings& settings = mChannels[channel.id - 1];
    if (!settings.clip.IsValid() || !mRecording) {
        return;
    }
    // Copies the settings as they are now, so a later SetChannel doesn't change what was recorded.
    mSounds.push_back({SoundKind::Play, mNow, channel, settings.clip, PathOf(settings.clip), settings.volume,
                       settings.pitch, settings.loop});
}

// Unlike Play, this records even when the channel has no valid clip, with an empty path. Whether
// anything was playing isn't tracked.
void HeadlessDriver::Stop(ChannelHandle channel) {
    if (channel.IsValid() && channel.id <= mChannels.size() && mRecording) {
        const ChannelSettings& settings = mChannels[channel.id - 1];
        mSounds.push_back({SoundKind::Stop, mNow, channel, settings.clip, PathOf(settings.clip),
                           settings.volume, settings.pitch, settings.loop});
    }
}

void HeadlessDriver::PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) {
    if (!channel.IsValid() || channel.id > mChannels.size() || !clip.IsValid() || !mRecording) {
        return;
    }
    const ChannelSettings& settings = mChannels[channel.id - 1];
    // Volume comes from the call and pitch from the channel; the channel's own clip and settings
    // stay as they are.
    mSounds.push_back({SoundKind::OneShot, mNow, channel, clip, PathOf(clip), volume, settings.pitch, false});
}

bool HeadlessDriver::OpenUrl(const std::string& url) {
    // Reports success even with recording off, so the caller behaves the same either way.
    if (mRecording) {
        mOpenedUrls.push_back(url);
    }
    return true;
}

bool HeadlessDriver::SetClipboardText(const std::string& text) {
    mClipboard = text;
    return true;
}

}  // namespace platform
