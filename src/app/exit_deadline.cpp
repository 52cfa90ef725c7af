#include "app/exit_deadline.h"

#include <cstdio>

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

} // namespace kb
