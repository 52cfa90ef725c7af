#pragma once

#include "app/program.h"
#include "script/command.h"
#include "sound/deferred_sound_library.h"
#include "sound/recording_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QEvent>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>
#include <Qt>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kb {

// Where a session keeps its settings. With `seedFromUser` (the default), in a store of its own,
// seeded from the user's store (a replay sees the same best scores and settings) and never
// written back: at `file` (in a folder that goes with the process however it ends), or with no
// file in a temporary folder of the session's. Without it, in `file` (`--store`), read and
// written.
struct SimStore {
    QString file;
    bool seedFromUser = true;
};

// The program as the scripted simulator runs it: the same windows over the same device on a
// virtual clock, every outside request printed instead of carried out. Input goes to the
// windows as the toolkit's events; what is printed is read from the device's const view.
class SimSession {
public:
    explicit SimSession(std::ostream& out, const SimStore& store = SimStore());
    ~SimSession();

    // Runs one script line. Returns an error text for a line it cannot read.
    std::optional<std::string> Execute(const std::string& line);
    // The program has ended (Exit, the main window closed, or the application was told to end).
    bool Ended() const { return ended_; }

    using Error = std::optional<std::string>;

private:
    // One function a command, and one a thing to print.
    Error Run(const script::ClockCommand& c);
    Error Run(const script::ScreenCommand& c);
    Error Run(const script::WaitCommand& c);
    Error Run(const script::PrintCommand& c);
    Error Run(const script::TraceCommand& c);
    Error Run(const script::ShotCommand& c);
    Error Run(const script::MouseCommand& c);
    Error Run(const script::KeyCommand& c);
    Error Run(const script::AutoRepeatCommand& c);
    Error Run(const script::SelectCommand& c);
    Error Run(const script::PlayCommand& c);
    Error Run(const script::MenuCommand& c);
    Error Run(const script::ZoomCommand& c);

    // The device shown at `factor` times its size, as the zoom keys set it.
    void ShowAt(double factor);
    std::string PrintSettings();
    std::string PrintWindow();

    // A press or release of `button` on `control`, at `at` in its coordinates.
    Error MouseButtonEvent(bool down, QWidget* control, MouseButton button, QPoint at);
    // The toolkit's event, with `buttons` held after it.
    void MouseEvent(QWidget* control, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons buttons, QPoint at);
    // The pop-up menu or the About box takes the keyboard from the main window.
    void LoseKeyboard();
    void Wait(Millis ms);
    void Settle();
    void Emit(const std::string& text);
    void End();
    std::string At() const;

    std::ostream& out_;
    bool trace_ = false;
    bool ended_ = false;
    QSize screen_{1024, 768};
    // The store of the session's own, when it is given none.
    std::unique_ptr<QTemporaryDir> ownStore_;
    VirtualWallClock wallClock_;
    // Our mixer on SDL2's silent audio output, loaded as the desktop program loads it: when sound
    // opens.
    DeferredSoundLibrary sdl_{SoundModulePath(), DeferredSoundLibrary::Output::Silent};
    std::unique_ptr<RecordingSoundLibrary> sound_;
    std::unique_ptr<Program> program_;
};

} // namespace kb
