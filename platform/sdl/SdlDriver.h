#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlChannels.h"
#include "platform/sdl/SdlClips.h"
#include "platform/sdl/SdlDriverOptions.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlMemoryTrim.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

// The driver a player runs: an SDL2 window (or, for render tests and
// screenshots, an offscreen surface), SDL2_image, SDL2_ttf, SDL2_mixer and SDL
// haptics. It glues the parts together; each part does one thing.
class SdlDriver : public Driver {
public:
    // Null, with `error` saying why, when SDL or the window cannot start (or
    // there is no display to show the window on: SdlWindow::NO_DISPLAY); the
    // caller shows that text. Sound and haptics are optional and never fail it.
    static std::unique_ptr<SdlDriver> Create(const SdlDriverOptions& options, std::string& error);

    SdlDriver(const SdlDriverOptions& options, std::unique_ptr<SdlLibrary> library,
              std::unique_ptr<SdlWindow> window, std::unique_ptr<SdlEarlyImages> prefetch = nullptr);
    ~SdlDriver() override;

    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    PixelSize GetDrawableSize() const override;
    PixelSize GetDisplaySize() const override;
    float GetDisplayDpi() const override;

    void PollEvents(std::vector<InputEvent>& events) override;
    void StartTextInput() override;
    void StopTextInput() override;

    void BeginFrame(const Color& clear) override;
    void DrawImage(const ImageDraw& draw) override;
    void FillRect(const RectDraw& draw) override;
    void DrawText(const TextDraw& draw) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void EndFrame() override;
    bool WantsRedraw() const override { return mPainter.DrewUnsmoothed(); }
    GroupState BeginGroup(std::uint64_t key, std::uint64_t revision, PixelSize size,
                          PixelPoint anchor) override;
    void EndGroup() override;
    void DrawGroup(const GroupDraw& draw) override;
    bool SaveScreenshot(const std::string& path) override;

    ImageInfo LoadImage(const std::string& path) override;
    std::optional<PixelSize> CheckImage(const std::string& path) override { return SdlImages::Check(path); }
    FontInfo LoadFont(const std::string& path, int pixelSize, FontStyle style) override;
    PixelPoint MeasureText(FontHandle font, std::string_view text) override;

    ClipInfo LoadClip(const std::string& path) override;
    ChannelHandle CreateChannel() override;
    void SetChannel(ChannelHandle channel, const ChannelSettings& settings) override;
    void Play(ChannelHandle channel) override;
    void Stop(ChannelHandle channel) override;
    void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) override;

    void Vibrate() override;

    bool OpenUrl(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    std::string UserDataFolder() override;
    std::string PlatformName() const override;

    double Now() override;
    void WaitForEvents(double maxSeconds) override;
    void Wake() override;

    // ------------------------------------------- beyond the contract
    bool IsOffscreen() const { return mWindow->Window() == nullptr; }
    bool IsSoftwareRenderer() const { return mWindow->IsSoftwareRenderer(); }
    bool HasSound() const { return mAudioDevice.IsOpen(); }
    // Null offscreen.
    SDL_Window* Window() const { return mWindow->Window(); }
    // The pixels an offscreen driver draws into (complete after EndFrame);
    // null with a window.
    SDL_Surface* OffscreenSurface() const { return mWindow->OffscreenSurface(); }
    // The last presented frame as an RGBA surface, in either mode; null before
    // the first frame.
    SurfacePtr CaptureFrame() const { return mWindow->CaptureFrame(); }
    const SdlChannels& Channels() const { return mChannels; }
    const SdlTextCache& TextCache() const { return mTextCache; }
    const SdlFonts& Fonts() const { return mFonts; }
    const SdlGroups& Groups() const { return mPainter.Groups(); }
    const SdlImages& Images() const { return mImages; }
    const SdlScaledCopies& ScaledCopies() const { return mPainter.ScaledCopies(); }

private:
    // Declared in the order they must start; they are torn down in reverse.
    std::unique_ptr<SdlLibrary> mLibrary;
    std::unique_ptr<SdlWindow> mWindow;
    SdlFonts mFonts;
    SdlImages mImages;
    SdlTextCache mTextCache;
    SdlPainter mPainter;
    SdlAudioDevice mAudioDevice;
    SdlClips mClips;
    SdlChannels mChannels;
    SdlHaptics mHaptics;
    SdlInput mInput;
    SdlMemoryTrim mMemory;
    // An event WaitForEvents took off SDL's queue; the next poll delivers it.
    std::vector<SDL_Event> mWaitedEvents;
    bool mInFrame = false;
    bool mShownAFrame = false;  // a frame has been presented
    Uint64 mStartCounter;
    std::optional<std::string> mUserDataFolder;
};

}  // namespace platform
