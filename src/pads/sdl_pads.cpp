#include "pads/sdl_pads.h"

#include "sound/sdl_library.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace kb {
namespace {

using Clock = std::chrono::steady_clock;

// Where the kernel makes the event devices of input hardware as it comes.
constexpr const char* kInputFolder = "/dev/input";
// A device node appears before the system has finished with it (its rights, its description for
// SDL), so after any change there SDL is asked again for a while.
constexpr auto kSettling = std::chrono::seconds(3);
constexpr int kSettlingStepMs = 20;
// For an SDL too old to say where a controller's device is: it is read this often instead.
constexpr int kUnwatchedStepMs = 10;

struct Calls {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_PeepEvents) PeepEvents;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&SDL_JoystickInstanceID) JoystickInstanceID;
    decltype(&SDL_GameControllerGetButton) GameControllerGetButton;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis;
    // Since SDL 2.24; without it controllers are read every kUnwatchedStepMs.
    decltype(&SDL_JoystickPath) JoystickPath;
};

const Calls* BoundCalls() {
    static const Calls* const bound = []() -> const Calls* {
        static Calls sdl{};
        using sdl::Bind;
        if (sdl::Library() == nullptr) return nullptr;
        const bool all = Bind("SDL_InitSubSystem", sdl.InitSubSystem) &&
                         Bind("SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                         Bind("SDL_SetHintWithPriority", sdl.SetHintWithPriority) &&
                         Bind("SDL_GetError", sdl.GetError) &&
                         Bind("SDL_PumpEvents", sdl.PumpEvents) &&
                         Bind("SDL_PeepEvents", sdl.PeepEvents) &&
                         Bind("SDL_GameControllerOpen", sdl.GameControllerOpen) &&
                         Bind("SDL_GameControllerClose", sdl.GameControllerClose) &&
                         Bind("SDL_GameControllerGetJoystick", sdl.GameControllerGetJoystick) &&
                         Bind("SDL_JoystickInstanceID", sdl.JoystickInstanceID) &&
                         Bind("SDL_GameControllerGetButton", sdl.GameControllerGetButton) &&
                         Bind("SDL_GameControllerGetAxis", sdl.GameControllerGetAxis);
        Bind("SDL_JoystickPath", sdl.JoystickPath);
        if (all) return &sdl;
        std::fprintf(stderr, "%s: this SDL2 has no game-controller calls; there is no gamepad\n",
                     program_invocation_short_name);
        return nullptr;
    }();
    return bound;
}

// The buttons that play: SDL's name for each, and what it is.
struct Button {
    SDL_GameControllerButton sdl;
    PadControl control;
};
constexpr Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::DpadRight},
    {SDL_CONTROLLER_BUTTON_A, PadControl::South},
    {SDL_CONTROLLER_BUTTON_B, PadControl::East},
    {SDL_CONTROLLER_BUTTON_START, PadControl::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadControl::Back},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadControl::RightShoulder},
};

std::optional<PadControl> ControlOf(std::uint8_t button) {
    for (const Button& b : kButtons)
        if (b.sdl == button) return b.control;
    return std::nullopt;
}

void CloseFile(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is waiting on a non-blocking file and drops it; false once the file has gone.
bool Drain(int fd) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) continue;
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

} // namespace

// The controllers open on the pads' thread, and what they hold.
struct SdlPads::Controllers {
    struct Open {
        SDL_GameController* controller = nullptr;
        int fd = -1;         // our reading end of its event device, to be woken by
        bool watched = true; // whether its device is known; else it is read every few ms
    };
    Controllers(const Calls& calls, const Sink& told) : sdl(calls), sink(told) {}

    const Calls& sdl;
    const Sink& sink;
    PadMapping mapping;
    std::map<SDL_JoystickID, Open> open;
    Clock::time_point settleUntil{};

    void Tell(const PadMapping::Actions& actions) const {
        for (const PadAction& a : actions) sink(a);
    }

    void Add(int index) {
        SDL_GameController* controller = sdl.GameControllerOpen(index);
        if (controller == nullptr) return;
        SDL_Joystick* joystick = sdl.GameControllerGetJoystick(controller);
        const SDL_JoystickID id = sdl.JoystickInstanceID(joystick);
        if (open.contains(id)) {
            // Told twice: SDL counts the opens.
            sdl.GameControllerClose(controller);
            return;
        }
        Open o{controller};
        if (sdl.JoystickPath != nullptr) {
            // None for a virtual joystick, which whoever drives it wakes the thread for.
            if (const char* path = sdl.JoystickPath(joystick))
                o.fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else {
            o.watched = false;
        }
        open.emplace(id, o);
        // What is held as it comes counts from now: SDL tells only of changes after the open.
        for (const Button& b : kButtons)
            Tell(mapping.Set(id, b.control, sdl.GameControllerGetButton(controller, b.sdl)));
        Tell(mapping.Set(id, PadControl::LeftStickX,
                         sdl.GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)));
    }

    void Remove(SDL_JoystickID id) {
        mapping.Remove(id, sink);
        const auto found = open.find(id);
        if (found == open.end()) return;
        CloseFile(found->second.fd);
        sdl.GameControllerClose(found->second.controller);
        open.erase(found);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Add(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto control = ControlOf(e.cbutton.button))
                Tell(mapping.Set(e.cbutton.which, *control, e.cbutton.state == SDL_PRESSED));
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Tell(mapping.Set(e.caxis.which, PadControl::LeftStickX, e.caxis.value));
            break;
        default:
            // The joysticks' own events, which SDL's controllers are made from, and whatever
            // else SDL queues (its audio devices coming and going): nobody else reads the queue.
            break;
        }
    }

    // SDL reads its devices and says what changed.
    void Pump() {
        sdl.PumpEvents();
        SDL_Event events[32];
        int n;
        while ((n = sdl.PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
            for (int i = 0; i < n; ++i) Handle(events[i]);
    }

    void CloseAll() {
        for (auto& [id, o] : open) {
            CloseFile(o.fd);
            sdl.GameControllerClose(o.controller);
        }
        open.clear();
    }
};

SdlPads::SdlPads(Sink sink) : sink_(std::move(sink)) {
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
}

SdlPads::~SdlPads() {
    stop_ = true;
    Wake();
    thread_.join();
    CloseFile(wake_);
}

void SdlPads::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void SdlPads::Run() {
    pthread_setname_np(pthread_self(), "kb-pads");
    const Calls* sdl = BoundCalls();
    if (sdl == nullptr || wake_ < 0) return;
    {
        const std::lock_guard subsystems(sdl::SubsystemLock());
        // A default only: SDL_JOYSTICK_HIDAPI=1 in the environment still has them.
        sdl->SetHintWithPriority(SDL_HINT_JOYSTICK_HIDAPI, "0", SDL_HINT_DEFAULT);
        if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            std::fprintf(stderr, "%s: gamepads cannot be read: %s\n", program_invocation_short_name,
                         sdl->GetError());
            return;
        }
    }
    int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify >= 0 &&
        inotify_add_watch(notify, kInputFolder, IN_CREATE | IN_ATTRIB | IN_DELETE) < 0)
        CloseFile(notify);

    Controllers pads(*sdl, sink_);
    pads.Pump();
    std::vector<pollfd> files;
    std::vector<int*> owners; // the open controllers' files, beside `files`
    while (!stop_) {
        files.assign({{wake_, POLLIN, 0}, {notify, POLLIN, 0}});
        owners.clear();
        bool unwatched = false;
        for (auto& [id, o] : pads.open) {
            unwatched = unwatched || !o.watched;
            if (o.fd < 0) continue;
            files.push_back({o.fd, POLLIN, 0});
            owners.push_back(&o.fd);
        }
        const Clock::time_point now = Clock::now();
        int timeout = -1;
        if (now < pads.settleUntil) timeout = kSettlingStepMs;
        if (unwatched) timeout = kUnwatchedStepMs;
        if (poll(files.data(), files.size(), timeout) < 0 && errno != EINTR) break;

        if (files[0].revents & POLLIN) Drain(wake_);
        if (files[1].revents & POLLIN) {
            Drain(notify);
            pads.settleUntil = Clock::now() + kSettling;
        }
        for (std::size_t i = 2; i < files.size(); ++i) {
            const short r = files[i].revents;
            if (r == 0) continue;
            // A device that has gone: SDL sees to its removal.
            if ((r & (POLLERR | POLLHUP | POLLNVAL)) || !Drain(files[i].fd)) {
                CloseFile(*owners[i - 2]);
                pads.settleUntil = Clock::now() + kSettling;
            }
        }
        if (!stop_) pads.Pump();
    }
    pads.CloseAll();
    CloseFile(notify);
    const std::lock_guard subsystems(sdl::SubsystemLock());
    sdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace kb
