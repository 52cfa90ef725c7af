#pragma once

#include <future>
#include <thread>

namespace kb {

// Readies the fonts beside the main thread, for the launcher's texts: the font configuration
// while the application object is being made (which mostly waits for the display), then, once
// the application exists, the toolkit's font database while the main window is being built.
// The database is filled under the toolkit's own lock, so the main thread simply finds it ready,
// or waits for it at its first font; nothing else waits for the thread before the program ends.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The application object exists: the database may be filled.
    void ApplicationMade();

private:
    void Join();

    std::promise<bool> application_;
    bool told_ = false;
    std::thread thread_;
};

} // namespace kb
