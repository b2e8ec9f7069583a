#pragma once
// Owning handles for SDL's C objects, and the SDL library itself. The only
// folder that includes SDL is this one.

#include <SDL.h>
#include <memory>

namespace platform::sdl2 {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// SDL_Init on construction, SDL_Quit on destruction. Check ok() before use;
// on failure SDL_GetError() says why.
class Library {
  public:
    explicit Library(Uint32 subsystems) : ok_(SDL_Init(subsystems) == 0) {}
    ~Library() { SDL_Quit(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// An SDL subsystem started on construction (ok() says whether it did) and
// quit on destruction, for those started apart from the library (audio,
// which the app may run without).
class Subsystem {
  public:
    explicit Subsystem(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
    ~Subsystem() {
        if (ok_)
            SDL_QuitSubSystem(flags_);
    }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    bool ok() const { return ok_; }

  private:
    Uint32 flags_;
    bool ok_;
};

// An open audio device, closed on destruction; closing waits for SDL's
// audio thread to finish the buffer it is filling.
class AudioDevice {
  public:
    explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~AudioDevice() {
        if (id_ != 0)
            SDL_CloseAudioDevice(id_);
    }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    SDL_AudioDeviceID id() const { return id_; }

  private:
    SDL_AudioDeviceID id_;
};

} // namespace platform::sdl2
