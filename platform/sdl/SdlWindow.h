#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlDriverOptions.h"
#include "platform/sdl/SdlFrameTarget.h"

namespace platform {

// Where frames go: a window with its renderer (GPU when available, software
// otherwise), or, offscreen, a software renderer drawing into a surface.
class SdlWindow {
public:
    // What a windowed start says when there is no display to show a window on.
    static constexpr const char* NO_DISPLAY = "no display: set DISPLAY, or use --headless";

    // Whether SDL's video, once started, can show a window. Without a display
    // SDL falls back to a driver that draws nowhere (offscreen, dummy) and a
    // window "opens" that nobody sees: that is no display, unless that driver
    // is the one SDL_VIDEODRIVER asked for (tests do).
    static bool HasDisplay();
    // A window titled "Pellmara" as `options` say; null with `error` filled when
    // no window or renderer can be made.
    // Whether a window opened with `options` gets SDL's software renderer.
    static bool WillRenderInSoftware(const SdlDriverOptions& options);
    static std::unique_ptr<SdlWindow> Open(const SdlDriverOptions& options, std::string& error);
    // No window: a software renderer on a `size` surface, which needs no display.
    static std::unique_ptr<SdlWindow> OpenOffscreen(PixelSize size, std::string& error);

    SdlWindow(WindowPtr window, SurfacePtr surface, RendererPtr renderer);

    SDL_Renderer* Renderer() const { return mRenderer.get(); }
    // Null offscreen.
    SDL_Window* Window() const { return mWindow.get(); }
    // The surface an offscreen renderer draws into; null with a window.
    SDL_Surface* OffscreenSurface() const { return mSurface.get(); }
    // The surface a software renderer draws frames into: the offscreen one,
    // or the window's framebuffer; null on a GPU or while frames go to a texture.
    SDL_Surface* FrameSurface() const;
    bool IsSoftwareRenderer() const;

    // What draw calls address, in pixels.
    PixelSize DrawableSize() const;
    // The window's size in screen points (differs from the drawable size on a
    // high-density display); the surface size offscreen.
    PixelSize WindowSize() const;
    PixelSize DisplaySize() const;
    float DisplayDpi() const;

    void SetIcon(const std::string& path);
    // Full screen on the window's display (at the desktop's resolution), or
    // back to the window it was; nothing offscreen. False, said to the
    // player, when the system refuses.
    bool ToggleFullScreen();
    bool IsFullScreen() const;

    // Starts a frame with no clip (SdlPainter clears it).
    void BeginFrame();
    // Shows the frame.
    void EndFrame();
    // The last presented frame as an RGBA surface; null before the first.
    SurfacePtr CaptureFrame() const;

private:
    WindowPtr mWindow;
    SurfacePtr mSurface;  // before the renderer: it must outlive it
    RendererPtr mRenderer;
    SdlFrameTarget mFrameTarget;
    bool mUsesFrameTarget = false;  // a GPU window: its back buffer is lost when presented
    bool mDrawingIntoTarget = false;
    bool mPresentedOnce = false;
};

}  // namespace platform
