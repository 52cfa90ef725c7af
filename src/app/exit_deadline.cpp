#include "app/exit_deadline.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__)
#include <sanitizer/lsan_interface.h>
#define KB_LEAK_CHECK 1
#endif

namespace kb {

void EndNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef KB_LEAK_CHECK
    // Everything still held is reachable from here: what the check reports was lost.
    __lsan_do_leak_check();
#endif
    _exit(status);
}

namespace {

[[noreturn]] void DisplayGone() {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

QtMessageHandler toolkitMessages = nullptr;

} // namespace

void EndNowWhenTheDisplayGoes() {
    // Xlib is the toolkit's, loaded with its X platform: looked up, not linked.
    if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
        using IOErrorHandler = int (*)(void*);
        using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
        if (const auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
            set([](void*) -> int {
                std::fputs("kernobrevo: the display is gone\n", stderr);
                DisplayGone();
            });
        dlclose(xlib);
    }
    // The toolkit's own reading of the connection says so before it exits.
    toolkitMessages = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (toolkitMessages)
                toolkitMessages(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message));
            if (message.startsWith(QLatin1String("The X11 connection broke"))) DisplayGone();
        });
}

} // namespace kb
