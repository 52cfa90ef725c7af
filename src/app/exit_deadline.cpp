#include "app/exit_deadline.h"

#include <thread>

#include <unistd.h>

namespace kb {

void EndWithin(std::chrono::milliseconds grace, int status) {
    // Detached: a teardown that ends in time ends the process, and this thread with it.
    std::thread([grace, status] {
        std::this_thread::sleep_for(grace);
        _exit(status);
    }).detach();
}

} // namespace kb
