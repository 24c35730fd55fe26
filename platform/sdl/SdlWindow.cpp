/*
 * Opens the place frames are drawn, either a window or an offscreen surface, and lets a presented
 * frame be read back. Open and OpenOffscreen create the SDL objects and hand them to the
 * constructor, which decides from the renderer it really got whether frames go through a texture.
 * Each frame is drawn between BeginFrame and EndFrame, and CaptureFrame yields nothing until one
 * EndFrame has run. Without a window, the size queries answer with the renderer's output size, and
 * the icon and full screen calls do nothing.
 */
#include "platform/sdl/SdlWindow.h"

#include "common/core/LogSink.h"
#include "common/core/MyLogger.h"
#include "platform/device/UserNotice.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlPngFiles.h"
#include "platform/sdl/SdlRendererChoice.h"
#include "platform/sdl/SdlRendererKind.h"

namespace platform {

namespace {

constexpr const char* WINDOW_TITLE = "Pellmara";
// Answered offscreen and whenever the display reports no positive figure.
constexpr float DEFAULT_DPI = 96.0f;

// Without `software` this tries the GPU first and falls back, so the result can be a software
// renderer nobody asked for. Later code therefore asks IsSoftwareRenderer rather than trusting the
// request. It is null only when the software renderer fails too.
RendererPtr CreateWindowRenderer(SDL_Window* window, const SdlDriverOptions& options, bool software) {
    if (!software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) {
            flags |= SDL_RENDERER_PRESENTVSYNC;
        }
        // Index -1 lets SDL take the first render driver that supports the flags.
        if (RendererPtr renderer{SDL_CreateRenderer(window, -1, flags)}) {
            return renderer;
        }
        Game::LogSink::Write(
            Game::LogLevel::Warning,
            std::string("SdlWindow: no GPU renderer, using the software one: ") + SDL_GetError());
    }
    return RendererPtr{SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)};
}

}  // namespace

bool SdlWindow::HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver until its video subsystem has been started.
    if (driver == nullptr) {
        return false;
    }
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
        return true;
    }
    // SDL_GetHint reads the environment variable of the same name too.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may be a comma-separated list, so the driver is looked for inside it: with
    // "x11,dummy" asked for and dummy running, this is true.
    return asked != nullptr && SDL_strcasestr(asked, driver) != nullptr;
}

// A forecast made from the options and the system before any renderer exists. False does not rule
// out software, since CreateWindowRenderer can still fall back to it.
bool SdlWindow::WillRenderInSoftware(const SdlDriverOptions& options) {
    return options.offscreen || options.softwareRenderer || SdlRendererChoice::FromSystem().UsesSoftware();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlDriverOptions& options, std::string& error) {
    const bool software = WillRenderInSoftware(options);
    if (software && !options.softwareRenderer && !SdlRendererChoice::FromSystem().hasGraphicsDevice) {
        Game::MyLogger::Log(nullptr, "SdlWindow: no graphics device, the software renderer draws");
    }
    // This has to come before the window and its renderer are created, or the framebuffer may
    // already be set up the other way.
    if (software) {
        // The software renderer draws into the window's own framebuffer; left to
        // itself SDL would put that framebuffer on an OpenGL context and load a
        // whole GL stack for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hiddenWindow ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    WindowPtr window{SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags)};
    if (!window) {
        error = std::string("No window could be opened: ") + SDL_GetError();
        return nullptr;
    }
    RendererPtr renderer = CreateWindowRenderer(window.get(), options, software);
    if (!renderer) {
        error = std::string("No renderer could be created: ") + SDL_GetError();
        return nullptr;
    }
    auto opened = std::make_unique<SdlWindow>(std::move(window), nullptr, std::move(renderer));
    // The constructor has turned the frame target on for a GPU window; the option can only turn it
    // off again. Such a window then skips the extra copy per frame, and CaptureFrame refuses to
    // read it.
    opened->mUsesFrameTarget = opened->mUsesFrameTarget && options.readableFrames;
    return opened;
}

std::unique_ptr<SdlWindow> SdlWindow::OpenOffscreen(PixelSize size, std::string& error) {
    SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface) {
        error = std::string("No offscreen surface could be made: ") + SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into the surface's pixels without owning them, so both are
    // handed on together and the surface must live longer.
    RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    if (!renderer) {
        error = std::string("No offscreen renderer could be created: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlWindow>(nullptr, std::move(surface), std::move(renderer));
}

SdlWindow::SdlWindow(WindowPtr window, SurfacePtr surface, RendererPtr renderer)
    : mWindow(std::move(window)), mSurface(std::move(surface)), mRenderer(std::move(renderer)) {
    // This governs fills and lines only; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(mRenderer.get(), SDL_BLENDMODE_BLEND);
    // The software renderer draws into the window's own framebuffer, which
    // keeps the frame after presenting; a GPU back buffer does not.
    mUsesFrameTarget = mWindow && !IsSoftwareRenderer();
}

// Ask for this again each time instead of keeping the pointer: SDL invalidates a window's surface
// when the window is resized.
SDL_Surface* SdlWindow::FrameSurface() const {
    if (mSurface) {
        return mSurface.get();
    }
    if (!mWindow || mUsesFrameTarget || !IsSoftwareRenderer()) {
        return nullptr;
    }
    return SDL_GetWindowSurface(mWindow.get());
}

bool SdlWindow::IsSoftwareRenderer() const {
    return RendersInSoftware(mRenderer.get());
}

// A failed query gives a default PixelSize, not whatever SDL may have written before failing.
PixelSize SdlWindow::DrawableSize() const {
    PixelSize size;
    if (SDL_GetRendererOutputSize(mRenderer.get(), &size.width, &size.height) != 0) {
        return {};
    }
    return size;
}

PixelSize SdlWindow::WindowSize() const {
    if (!mWindow) {
        return DrawableSize();
    }
    PixelSize size;
    SDL_GetWindowSize(mWindow.get(), &size.width, &size.height);
    return size;
}

// Uses the current mode of the display the window is on, so the answer can change when the window
// is moved. If SDL cannot tell, the drawable size stands in.
PixelSize SdlWindow::DisplaySize() const {
    if (!mWindow) {
        return DrawableSize();
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(mWindow.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return DrawableSize();
    }
    return {mode.w, mode.h};
}

float SdlWindow::DisplayDpi() const {
    if (!mWindow) {
        return DEFAULT_DPI;
    }
    float diagonalDpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(mWindow.get());
    // A call that succeeds but reports zero counts as unknown too, so callers can divide by the
    // result.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonalDpi, nullptr, nullptr) != 0 ||
        diagonalDpi <= 0.0f) {
        return DEFAULT_DPI;
    }
    return diagonalDpi;
}

bool SdlWindow::IsFullScreen() const {
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so any nonzero overlap also
    // catches a window in exclusive full screen.
    return mWindow && (SDL_GetWindowFlags(mWindow.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::ToggleFullScreen() {
    if (!mWindow) {
        return false;
    }
    // Zero flags ask SDL to go back to a normal window.
    const Uint32 next = IsFullScreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(mWindow.get(), next) != 0) {
        UserNotice::Warn(this,
                         std::string("The window cannot change to or from full screen: ") + SDL_GetError());
        return false;
    }
    return true;
}

// A missing or unreadable icon is only logged, and the window keeps the one it has.
void SdlWindow::SetIcon(const std::string& path) {
    if (!mWindow || path.empty()) {
        return;
    }
    std::string error;
    const SurfacePtr icon = LoadPngSurface(path, error);
    if (!icon) {
        Game::LogSink::Write(Game::LogLevel::Warning,
                             "SdlWindow: no window icon from " + path + ": " + error);
        return;
    }
    // SDL makes its own copy of the picture, so the surface may be released on return.
    SDL_SetWindowIcon(mWindow.get(), icon.get());
}

// When Bind returns false the frame is drawn directly into the window, and EndFrame then presents
// it without a copy.
void SdlWindow::BeginFrame() {
    // Offscreen and in a software-rendered window the frame stays readable
    // where it is drawn; a GPU window draws into the frame target so that the
    // frame can be read back after presenting. The painter clears it (or
    // covers it with an opaque picture).
    mDrawingIntoTarget =
        mUsesFrameTarget && mFrameTarget.Bind(mRenderer.get(), DrawableSize(), DisplaySize());
    // Comes after the bind so that it acts on the target this frame draws into.
    SDL_RenderSetClipRect(mRenderer.get(), nullptr);
}

void SdlWindow::EndFrame() {
    // The copy must come before the present, or the window would show a back buffer without this
    // frame. Clearing the flag keeps a repeated EndFrame from copying again.
    if (mDrawingIntoTarget) {
        mFrameTarget.CopyToWindow(mRenderer.get());
        mDrawingIntoTarget = false;
    }
    SDL_RenderPresent(mRenderer.get());
    mPresentedOnce = true;
}

SurfacePtr SdlWindow::CaptureFrame() const {
    if (!mPresentedOnce) {
        return nullptr;
    }
    // A GPU window opened without readable frames: its back buffer is undefined after presenting,
    // so reading it could return anything.
    if (mWindow && !mUsesFrameTarget && !IsSoftwareRenderer()) {
        Game::LogSink::Write(Game::LogLevel::Error, "SdlWindow: this window keeps no frames to read back");
        return nullptr;
    }
    if (mUsesFrameTarget) {
        return mFrameTarget.Read(mRenderer.get());
    }
    // Reached offscreen and in a software-rendered window, where the pixels are still in place
    // after presenting.
    return ReadRendererPixels(mRenderer.get(), DrawableSize());
}

}  // namespace platform
