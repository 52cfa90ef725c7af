#pragma once

#include "app/program.h"
#include "sound/deferred_sound_library.h"
#include "sound/recording_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QSize>
#include <QString>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace kb {

// The program as the scripted simulator runs it: the same windows, segments and core on a
// virtual clock, every outside request printed instead of carried out.
class SimSession {
public:
    explicit SimSession(std::ostream& out);
    ~SimSession();

    // Runs one script line. Returns an error text for a line it cannot read.
    std::optional<std::string> Execute(const std::string& line);
    // The program has ended (Exit, the main window closed, or the application was told to end).
    bool Ended() const { return ended_; }

private:
    std::optional<std::string> Print(const std::string& what);
    std::optional<std::string> Mouse(const std::vector<std::string>& words);
    std::optional<std::string> Key(const std::vector<std::string>& words);
    std::optional<std::string> AutoRepeat(const std::vector<std::string>& words);
    std::optional<std::string> Menu(const std::string& item);
    // The pop-up menu or the About box takes the keyboard from the main window.
    void LoseKeyboard();
    void Wait(Millis ms);
    // The game's timers, which the trace and `print timers` show.
    bool IsGameTimer(const Timer& t) const;
    void Settle();
    void Emit(const std::string& text);
    void End();
    std::string At() const;

    std::ostream& out_;
    bool trace_ = false;
    bool ended_ = false;
    QSize screen_{1024, 768};
    // The mouse as the toolkit captures it: while any button is held, everything goes to the
    // control that took the first press.
    Qt::MouseButtons held_;
    QWidget* capture_ = nullptr;
    VirtualWallClock wallClock_;
    // Our mixer on SDL2's silent audio output, loaded as the desktop program loads it: when sound
    // opens.
    DeferredSoundLibrary sdl_{SoundModulePath(), DeferredSoundLibrary::Output::Silent};
    std::unique_ptr<RecordingSoundLibrary> sound_;
    std::unique_ptr<Program> program_;
};

} // namespace kb
