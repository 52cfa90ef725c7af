#pragma once
// What the benches that watch the program's X windows share: reading a window's name and its
// pixels, with the errors of a window that is not (or no longer) there ignored.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kb::bench {

// A window that has gone, or is not viewable yet, makes requests fail: that is expected here.
inline int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

inline std::string WindowName(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain != nullptr) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

// The window's pixels, or none while it cannot be read.
inline std::optional<std::vector<char>> Pixels(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const auto size =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
    std::vector<char> pixels(image->data, image->data + size);
    // The size is part of what is seen.
    pixels.insert(pixels.end(), reinterpret_cast<const char*>(&attributes.width),
                  reinterpret_cast<const char*>(&attributes.width) + sizeof attributes.width);
    XDestroyImage(image);
    return pixels;
}

// The display, with the errors of windows not there ignored and the root's new windows reported
// (MapNotify); null where there is no display.
inline Display* OpenWatchingMaps() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

// The program argv[0] with its arguments, as a child; negative if it could not be made.
inline pid_t StartChild(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

} // namespace kb::bench
