#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/ActionExtension.h"
#include "platform/Driver.h"

namespace platform {

// A driver without window, audio device or vibration motor, for tests and
// fast simulations. Time is virtual and moves only when told (SetTime,
// AdvanceTime); input is injected (PushEvent); what the program draws, plays,
// opens and shares is recorded for inspection. Images, fonts and clips must
// exist as files (so a missing asset fails as it would for real); a PNG's size
// is read from its header, a WAV's length from its header. Text is measured by
// the fixed-width rule: each character half the pixel size wide, a line 1.2
// pixel sizes high.
class HeadlessDriver final : public Driver {
public:
    enum class SoundKind { Play, OneShot, Stop };
    struct SoundEvent {
        SoundKind kind = SoundKind::Play;
        double time = 0.0;  // virtual seconds
        ChannelHandle channel;
        ClipHandle clip;
        std::string clipPath;
        float volume = 1.0f;  // Play: the channel's volume; OneShot: the given volume
        float pitch = 1.0f;
        bool loop = false;
    };
    struct DrawnImage {
        std::string path;
        ImageDraw draw;
    };
    struct DrawnText {
        std::string text;
        int pixelSize = 0;
        FontStyle style = FontStyle::Regular;
        TextDraw draw;  // its text view is cleared: use `text`
    };

    explicit HeadlessDriver(PixelSize drawable = {1920, 1080});

    // ------------------------------------------------------------ control
    // Moving time forward while the real-time gate is busy waits (really)
    // until as much real time has passed since the gate became busy.
    void SetTime(double seconds);
    void AdvanceTime(double seconds) { SetTime(mNow + seconds); }
    void PushEvent(InputEvent event) { mQueued.push_back(std::move(event)); }
    // Changes the drawable size and queues a Resized event.
    void SetDrawableSize(PixelSize size);
    void SetDisplay(PixelSize size, float dpi);
    void SetUserDataFolder(std::string folder) { mUserDataFolder = std::move(folder); }
    void SetPlatformName(std::string name) { mPlatformName = std::move(name); }
    // What DescribeDevice corrects, as another platform would (a browser's).
    void SetDeviceDescription(std::function<void(DeviceFacts&)> describe) { mDescribe = std::move(describe); }

    // --------------------------------------------------------- recordings
    // Off for long runs nobody inspects (`pellmara --headless`): sounds,
    // vibrations and opened links are then not kept, so memory stays flat.
    void SetRecording(bool on) { mRecording = on; }
    const std::vector<SoundEvent>& Sounds() const { return mSounds; }
    void ClearSounds() { mSounds.clear(); }
    const std::vector<double>& Vibrations() const { return mVibrations; }
    const std::vector<std::string>& OpenedUrls() const { return mOpenedUrls; }
    const std::string& Clipboard() const { return mClipboard; }
    bool TextInputActive() const { return mTextInput; }
    int FramesPresented() const { return mFramesPresented; }
    // What the last presented frame drew, in drawing order.
    const std::vector<DrawnImage>& LastFrameImages() const { return mLastImages; }
    const std::vector<DrawnText>& LastFrameTexts() const { return mLastTexts; }
    const std::vector<RectDraw>& LastFrameRects() const { return mLastRects; }
    std::string PathOf(ImageHandle image) const;
    std::string PathOf(ClipHandle clip) const;

    // ------------------------------------------------------------ Driver
    PixelSize GetDrawableSize() const override { return mDrawable; }
    PixelSize GetDisplaySize() const override { return mDisplay; }
    float GetDisplayDpi() const override { return mDpi; }
    void PollEvents(std::vector<InputEvent>& events) override;
    void StartTextInput() override { mTextInput = true; }
    void StopTextInput() override { mTextInput = false; }
    void BeginFrame(const Color& clear) override;
    void DrawImage(const ImageDraw& draw) override;
    void FillRect(const RectDraw& draw) override;
    void DrawText(const TextDraw& draw) override;
    void SetClip(const std::optional<PixelRect>& clip) override { mClip = clip; }
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    ImageInfo LoadImage(const std::string& path) override;
    std::optional<PixelSize> CheckImage(const std::string& path) override;
    std::size_t LoadedImageCount() const { return mImagePaths.size(); }
    FontInfo LoadFont(const std::string& path, int pixelSize, FontStyle style) override;
    PixelPoint MeasureText(FontHandle font, std::string_view text) override;
    ClipInfo LoadClip(const std::string& path) override;
    ChannelHandle CreateChannel() override;
    void SetChannel(ChannelHandle channel, const ChannelSettings& settings) override;
    void Play(ChannelHandle channel) override;
    void Stop(ChannelHandle channel) override;
    void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) override;
    void Vibrate() override {
        if (mRecording) {
            mVibrations.push_back(mNow);
        }
    }
    bool OpenUrl(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    std::string UserDataFolder() override { return mUserDataFolder; }
    std::string PlatformName() const override { return mPlatformName; }
    void DescribeDevice(DeviceFacts& facts) const override { Game::ActionExtension::Run(mDescribe, facts); }
    double Now() override { return mNow; }
    void WaitForEvents(double) override {}
    void SetRealTimeGate(std::function<bool()> busy) override { mRealTimeGate = std::move(busy); }
    void Wake() override { ++mWakes; }
    int WakeCount() const { return mWakes.load(); }

private:
    struct Font {
        int pixelSize;
        FontStyle style;
    };

    double mNow = 0.0;
    std::function<bool()> mRealTimeGate;
    // Where virtual and real time stood when the gate last became busy.
    std::optional<std::pair<double, std::chrono::steady_clock::time_point>> mRealTimeAnchor;
    PixelSize mDrawable;
    PixelSize mDisplay{1920, 1080};
    float mDpi = 96.0f;
    std::string mUserDataFolder;
    bool mRecording = true;
    std::string mPlatformName = "Linux";
    std::function<void(DeviceFacts&)> mDescribe;
    std::vector<InputEvent> mQueued;
    bool mTextInput = false;

    std::vector<std::string> mImagePaths;  // handle id - 1
    std::vector<std::string> mClipPaths;
    std::vector<Font> mFonts;
    std::vector<ChannelSettings> mChannels;

    bool mInFrame = false;
    std::optional<PixelRect> mClip;
    int mFramesPresented = 0;
    std::vector<DrawnImage> mImages;
    std::vector<DrawnText> mTexts;
    std::vector<RectDraw> mRects;
    std::vector<DrawnImage> mLastImages;
    std::vector<DrawnText> mLastTexts;
    std::vector<RectDraw> mLastRects;

    std::vector<SoundEvent> mSounds;
    std::vector<double> mVibrations;
    std::vector<std::string> mOpenedUrls;
    std::string mClipboard;
    std::atomic<int> mWakes{0};  // Wake may come from any thread
};

}  // namespace platform
