#pragma once

#include "app/program.h"
#include "sound/deferred_sound_library.h"
#include "sound/recording_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QEvent>
#include <QPoint>
#include <QSize>
#include <Qt>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kb {

// The program as the scripted simulator runs it: the same windows over the same device on a
// virtual clock, every outside request printed instead of carried out. Input goes to the
// windows as the toolkit's events; what is printed is read from the device's const view.
class SimSession {
public:
    explicit SimSession(std::ostream& out);
    ~SimSession();

    // Runs one script line. Returns an error text for a line it cannot read.
    std::optional<std::string> Execute(const std::string& line);
    // The program has ended (Exit, the main window closed, or the application was told to end).
    bool Ended() const { return ended_; }

    // A line as the commands read it: its words, and what follows the command word as it stands.
    struct Line {
        std::vector<std::string> words;
        std::string rest;
        std::size_t args() const { return words.size() - 1; }
    };
    using Error = std::optional<std::string>;

private:
    // One function a command, and one a thing to print.
    Error Clock(const Line& line);
    Error ScreenSize(const Line& line);
    Error WaitFor(const Line& line);
    Error Print(const Line& line);
    Error Trace(const Line& line);
    Error Shot(const Line& line);
    Error Mouse(const Line& line);
    Error Key(const Line& line);
    Error AutoRepeat(const Line& line);
    Error Select(const Line& line);
    Error Play(const Line& line);
    Error Menu(const Line& line);
    Error Zoom(const Line& line);

    std::string PrintSettings();
    std::string PrintWindow();

    // A press or release of `button` on `control`, at `at` in its coordinates.
    Error MouseButtonEvent(bool down, QWidget* control, Qt::MouseButton button,
                           const std::string& buttonName, QPoint at);
    // The toolkit's event, with `buttons` held after it.
    void MouseEvent(QWidget* control, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons buttons, QPoint at);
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
    // The buttons a script holds down; the device routes them to the control that took the
    // first, as the toolkit's capture does.
    Qt::MouseButtons held_;
    VirtualWallClock wallClock_;
    // Our mixer on SDL2's silent audio output, loaded as the desktop program loads it: when sound
    // opens.
    DeferredSoundLibrary sdl_{SoundModulePath(), DeferredSoundLibrary::Output::Silent};
    std::unique_ptr<RecordingSoundLibrary> sound_;
    std::unique_ptr<Program> program_;
};

} // namespace kb
