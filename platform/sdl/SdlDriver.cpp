#include "platform/sdl/SdlDriver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/core/LogSink.h"
#include "common/core/MyLogger.h"
#include "platform/sdl/SdlPngFiles.h"

namespace platform {

namespace {

constexpr const char* ORGANISATION = "Lorvane";
constexpr const char* APPLICATION = "Pellmara";
constexpr const char* ICON_IN_ASSETS = "Icons/app-64.png";
// Longer waits are cut to this; nothing in the game waits a day for an event.
constexpr double LONGEST_WAIT_SECONDS = 86400.0;

std::string IconPath(const SdlDriverOptions& options) {
    if (!options.iconPath.empty() || options.assetFolder.empty()) {
        return options.iconPath;
    }
    const std::filesystem::path icon = std::filesystem::path(options.assetFolder) / ICON_IN_ASSETS;
    std::error_code error;
    return std::filesystem::exists(icon, error) ? icon.string() : std::string();
}

void LogError(const std::string& text) {
    Game::LogSink::Write(Game::LogLevel::Error, "SdlBackend: " + text);
}

}  // namespace

std::unique_ptr<SdlDriver> SdlDriver::Create(const SdlDriverOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "cannot start the display: the window size " + std::to_string(options.width) + " x " +
                std::to_string(options.height) + " is empty";
        return nullptr;
    }
    SdlMemoryTrim::MapLargeBuffers();
    // Decoding starts first: it takes about as long as opening the window.
    // The software renderer draws a felt from a copy at the frame's size: the
    // worker decodes it at that size straight away.
    const auto feltsAt = SdlWindow::WillRenderInSoftware(options)
                             ? std::optional<PixelSize>(PixelSize{options.width, options.height})
                             : std::nullopt;
    auto prefetch = options.prefetchImages.empty()
                        ? nullptr
                        : std::make_unique<SdlImagePrefetch>(options.prefetchImages, feltsAt);
    auto library = SdlLibrary::Start(!options.offscreen, error);
    if (!library) {
        error = "cannot start the display: " + error;
        return nullptr;
    }
    if (!options.offscreen && !SdlWindow::HasDisplay()) {
        error = SdlWindow::NO_DISPLAY;  // what SDL would open is a window nobody sees
        return nullptr;
    }
    auto window = options.offscreen ? SdlWindow::OpenOffscreen({options.width, options.height}, error)
                                    : SdlWindow::Open(options, error);
    if (!window) {
        error = "cannot start the display: " + error;
        return nullptr;
    }
    window->SetIcon(IconPath(options));
    return std::make_unique<SdlDriver>(options, std::move(library), std::move(window), std::move(prefetch));
}

SdlDriver::SdlDriver(const SdlDriverOptions& options, std::unique_ptr<SdlLibrary> library,
                     std::unique_ptr<SdlWindow> window, std::unique_ptr<SdlEarlyImages> prefetch)
    : mLibrary(std::move(library)),
      mWindow(std::move(window)),
      mImages(mWindow->Renderer(), std::move(prefetch)),
      mTextCache(mWindow->Renderer(), mFonts),
      mPainter(mWindow->Renderer(), mImages, mTextCache,
               [window = mWindow.get()] { return window->FrameSurface(); }),
      mAudioDevice(!options.audio                 ? SdlAudioDevice::Opening::Never
                   : options.audioAfterFirstFrame ? SdlAudioDevice::Opening::Later
                                                  : SdlAudioDevice::Opening::Now),
      mClips(mAudioDevice),
      mChannels(mAudioDevice, mClips),
      mHaptics(options.haptics),
      mStartCounter(SDL_GetPerformanceCounter()) {
    // Text rendered in a font that was closed is not drawn again soon either.
    mFonts.SetClosedHandler([this](FontHandle font) { mTextCache.DropFont(font); });
    // Desktop SDL starts with text input on; the game turns it on when it asks for text.
    if (mWindow->Window()) {
        SDL_StopTextInput();
    }
    // The line keeps the title it was known by (the class was renamed).
    Game::MyLogger::Log(Game::LogTitle::Named("SdlBackend"), [&] {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(mWindow->Renderer(), &info);
        const PixelSize size = mWindow->DrawableSize();
        return std::string("renderer ") + (info.name ? info.name : "?") + ", drawable " +
               std::to_string(size.width) + " x " + std::to_string(size.height) + ", sound " +
               (mAudioDevice.IsOpen()    ? "on"
                : mAudioDevice.MayOpen() ? "after the first frame"
                                         : "off") +
               ", haptics " + (mHaptics.HasDevice() ? "on" : "off");
    });
}

SdlDriver::~SdlDriver() = default;

// ------------------------------------------------------------------ surface

PixelSize SdlDriver::GetDrawableSize() const {
    return mWindow->DrawableSize();
}
PixelSize SdlDriver::GetDisplaySize() const {
    return mWindow->DisplaySize();
}
float SdlDriver::GetDisplayDpi() const {
    return mWindow->DisplayDpi();
}

// -------------------------------------------------------------------- input

void SdlDriver::PollEvents(std::vector<InputEvent>& events) {
    // Pumped first, so that the sizes below already know of a resize in this batch.
    SDL_PumpEvents();
    const SdlInputGeometry geometry{mWindow->WindowSize(), mWindow->DrawableSize()};
    const auto take = [&](const SDL_Event& event) {
        if (SdlInput::TogglesFullScreen(event)) {
            mWindow->ToggleFullScreen();  // the resize it makes comes as events of its own
            return;
        }
        mInput.Translate(event, geometry, events);
    };
    for (const SDL_Event& event : mWaitedEvents) {
        take(event);
    }
    mWaitedEvents.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        take(event);
    }
    if (std::any_of(events.begin(), events.end(),
                    [](const InputEvent& e) { return e.type == InputEventType::Resized; })) {
        mMemory.NoteResize(Now());
        mPainter.SetResizing(true);
    }
}

void SdlDriver::StartTextInput() {
    mInput.SetTextInput(true);
    if (mWindow->Window()) {
        SDL_StartTextInput();
    }
}

void SdlDriver::StopTextInput() {
    mInput.SetTextInput(false);
    if (mWindow->Window()) {
        SDL_StopTextInput();
    }
}

// ---------------------------------------------------------------- rendering

void SdlDriver::BeginFrame(const Color& clear) {
    // A device that waits for the first frame opens as the second begins: the
    // first is on screen and the program has had its turn after it (it tells
    // a start-up measurement then), and only then does the sound system's
    // search for a device hold the main thread.
    if (mShownAFrame) {
        mAudioDevice.OpenNow();
    }
    mWindow->BeginFrame();
    mPainter.BeginFrame(clear, mWindow->DrawableSize());
    mInFrame = true;
}

void SdlDriver::DrawImage(const ImageDraw& draw) {
    if (mInFrame) {
        mPainter.DrawImage(draw);
    }
}

void SdlDriver::FillRect(const RectDraw& draw) {
    if (mInFrame) {
        mPainter.FillRect(draw);
    }
}

void SdlDriver::DrawText(const TextDraw& draw) {
    if (mInFrame) {
        mPainter.DrawText(draw);
    }
}

void SdlDriver::SetClip(const std::optional<PixelRect>& clip) {
    if (mInFrame) {
        mPainter.SetClip(clip);
    }
}

void SdlDriver::EndFrame() {
    if (!mInFrame) {
        return;
    }
    mInFrame = false;
    mPainter.EndFrame();
    mWindow->EndFrame();
    mShownAFrame = true;
}

GroupState SdlDriver::BeginGroup(std::uint64_t key, std::uint64_t revision, PixelSize size,
                                 PixelPoint anchor) {
    return mInFrame ? mPainter.BeginGroup(key, revision, size, anchor) : GroupState::Unavailable;
}

void SdlDriver::EndGroup() {
    if (mInFrame) {
        mPainter.EndGroup();
    }
}

void SdlDriver::DrawGroup(const GroupDraw& draw) {
    if (mInFrame) {
        mPainter.DrawGroup(draw);
    }
}

bool SdlDriver::SaveScreenshot(const std::string& path) {
    const SurfacePtr frame = mWindow->CaptureFrame();
    if (!frame) {
        LogError("no frame to save as " + path);
        return false;
    }
    if (std::string error; !SavePngSurface(frame.get(), path, error)) {
        LogError("cannot write the screenshot " + path + ": " + error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- resources

ImageInfo SdlDriver::LoadImage(const std::string& path) {
    return mImages.Load(path);
}

FontInfo SdlDriver::LoadFont(const std::string& path, int pixelSize, FontStyle style) {
    return mFonts.Load(path, pixelSize, style);
}

PixelPoint SdlDriver::MeasureText(FontHandle font, std::string_view text) {
    return mFonts.Measure(font, text);
}

// -------------------------------------------------------------------- audio

ClipInfo SdlDriver::LoadClip(const std::string& path) {
    return mClips.Load(path);
}
ChannelHandle SdlDriver::CreateChannel() {
    return mChannels.Create();
}

void SdlDriver::SetChannel(ChannelHandle channel, const ChannelSettings& settings) {
    mChannels.Set(channel, settings);
}

void SdlDriver::Play(ChannelHandle channel) {
    mChannels.Play(channel);
}
void SdlDriver::Stop(ChannelHandle channel) {
    mChannels.Stop(channel);
}

void SdlDriver::PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) {
    mChannels.PlayOneShot(channel, clip, volume);
}

void SdlDriver::Vibrate() {
    mHaptics.Vibrate();
}

// ------------------------------------------------------------ outside world

bool SdlDriver::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDriver::SetClipboardText(const std::string& text) {
    // The clipboard belongs to the video system, which an offscreen driver never starts.
    if (!mWindow->Window()) {
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        LogError(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlDriver::UserDataFolder() {
    if (!mUserDataFolder) {
        const SdlTextPtr path{SDL_GetPrefPath(ORGANISATION, APPLICATION)};
        if (!path) {
            LogError(std::string("no user data folder: ") + SDL_GetError());
            return {};
        }
        mUserDataFolder = path.get();
    }
    return *mUserDataFolder;
}

std::string SdlDriver::PlatformName() const {
    return SDL_GetPlatform();
}

// --------------------------------------------------------------------- time

double SdlDriver::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - mStartCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlDriver::Wake() {
    // SDL_PushEvent is safe from any thread; the event only ends the wait.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void SdlDriver::WaitForEvents(double maxSeconds) {
    if (mMemory.Settled(Now())) {
        mPainter.SetResizing(false);
    }
    mMemory.TrimIfSettled(Now());
    if (!mWaitedEvents.empty() || !(maxSeconds > 0.0)) {
        return;
    }
    const auto milliseconds =
        static_cast<int>(std::ceil(std::min(maxSeconds, LONGEST_WAIT_SECONDS) * 1000.0));
    SDL_Event event;
    // The event that ends the wait is kept, not lost: the next poll delivers it first.
    if (SDL_WaitEventTimeout(&event, milliseconds) == 1) {
        mWaitedEvents.push_back(event);
    }
}

}  // namespace platform
