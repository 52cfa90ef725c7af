// The desktop program: the device on screen, in real time, with real sound.
#include "app/bus_probe.h"
#include "app/exit_deadline.h"
#include "app/game_files.h"
#include "app/main_window.h"
#include "app/own_store_folder.h"
#include "app/pad_link.h"
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/replay_player.h"
#include "app/start_up.h"
#include "app/system_wall_clock.h"
#include "app/title.h"
#include "device/recorder.h"
#include "device/zoom.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "sound/deferred_sound_library.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>

#ifndef KB_VERSION
#error "KB_VERSION is the project's version, given by the build"
#endif

namespace {

enum class Asked { Game, Help, Version };

// --help and --version are answered before the application object is made, so that they need
// no display. Every other argument goes on to the toolkit as before.
Asked WhatIsAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Asked::Help;
        if (std::strcmp(argv[i], "--version") == 0) return Asked::Version;
    }
    return Asked::Game;
}

constexpr const char* kHelp =
    "Usage: kernobrevo [--help | --version | --zoom N | --record FILE | --replay FILE |\n"
    "                   QT-OPTION...]\n"
    "The Kerno LCD handheld game on the desktop: Kerno the dog knocks the notes\n"
    "rising from the piano away with his hammer before they wake the birds.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "  --zoom N       show the device N times as large, 0.5 to 4 (such as 1.75;\n"
    "                 kept for the next start; never larger than fits the\n"
    "                 screen); + and - on the device step it by 0.25, F11 shows\n"
    "                 it on the whole screen\n"
    "  --record FILE  write the game to FILE as it is played: a script that\n"
    "                 kernobrevo-sim (installed beside this command) replays to\n"
    "                 the same state; as the program ends it prints that state\n"
    "                 on standard error\n"
    "  --replay FILE  show the game recorded in FILE as it was played; the keyboard\n"
    "                 and the mouse are ignored while it plays, Esc still ends it\n"
    "\n"
    "Other options are the Qt toolkit's, such as -platform NAME or -display DISPLAY.\n"
    "The program reads its SOUND folder and its texts in its current folder; the\n"
    "installed command kernobrevo starts it in its data folder from anywhere.\n"
    "\n"
    "Keys: Left and Right move Kerno, CTRL strikes; A, B, T and R are GAME A,\n"
    "GAME B, TIME and ACL; + and - zoom, F11 is full screen; the menu key or\n"
    "Shift+F10 opens the menu, F1 to F4 are its items (F4 the player's manual);\n"
    "Esc ends the program at once. The device's buttons work with the mouse too;\n"
    "the right button opens the menu.\n"
    "A game controller plays too: the d-pad or the left stick moves, A or B strikes,\n"
    "Start is GAME A, Back is GAME B, the right shoulder button is TIME.\n"
    "Best scores: ~/.config/Orvane/KernoBrevo.conf (the menu's Reset Hiscores\n"
    "sets both to 0). See kernobrevo(6) and readme.txt.\n";

constexpr const char* kVersion = "kernobrevo " KB_VERSION "\n"
                                 "Kerno - Brevo (Ludora) Simulator, version KB " KB_VERSION "\n"
                                 "Copyright (c) 2026 Orvane. MIT License.\n";

// What was asked, on standard output; a failed write (a closed or full output) is an error.
int Answer(const char* text) {
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    std::perror("kernobrevo: standard output");
    return 1;
}

// Takes --zoom N (or --zoom=N) out of the arguments, which go on to the toolkit without it.
// None when it is not given; 0 when its factor is none (see device/zoom.h).
std::optional<double> TakeZoom(int& argc, char** argv) {
    std::optional<double> factor;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--") == 0) {
            while (i < argc) argv[kept++] = argv[i++];
            break;
        }
        if (std::strcmp(argv[i], "--zoom") == 0)
            value = i + 1 < argc ? argv[++i] : "";
        else if (std::strncmp(argv[i], "--zoom=", 7) == 0)
            value = argv[i] + 7;
        if (!value) {
            argv[kept++] = argv[i];
            continue;
        }
        factor = kb::zoom::Parse(value).value_or(0);
    }
    argc = kept;
    argv[argc] = nullptr;
    return factor;
}

} // namespace

int main(int argc, char** argv) {
    switch (WhatIsAsked(argc, argv)) {
    case Asked::Help:
        return Answer(kHelp);
    case Asked::Version:
        return Answer(kVersion);
    case Asked::Game:
        break;
    }
    const std::optional<double> zoom = TakeZoom(argc, argv);
    if (zoom == 0) {
        std::fputs("kernobrevo: --zoom takes a size from 0.5 to 4, such as 1.75\n", stderr);
        return 2;
    }
    // Start-up work is done beside the application object's making, which mostly waits for the
    // display: the fonts are readied (see FontWarmUp) and the pictures decoded, which makes no Qt
    // object (that would have to wait for the application).
    // The toolkit takes the first thread that asks for its thread data as the main thread: this
    // one asks before any helper starts.
    QThread::currentThread();
    const kb::GameFiles files = kb::TakeGameFiles(argc, argv);
    if (!files.error.empty()) {
        std::fprintf(stderr, "kernobrevo: %s\n", files.error.c_str());
        return 2;
    }
    std::optional<kb::ReplayScript> replay;
    if (!files.replay.empty()) {
        std::string error;
        replay = kb::ReplayScript::Load(files.replay, error);
        if (!replay) {
            std::fprintf(stderr, "kernobrevo: %s: %s\n", files.replay.c_str(), error.c_str());
            return 2;
        }
    }
    // Made while the process has one thread: see OwnStoreFolder.
    std::unique_ptr<kb::OwnStoreFolder> replayFolder;
    if (replay) {
        std::string error;
        replayFolder = kb::OwnStoreFolder::Make(error);
        if (!replayFolder) {
            std::fprintf(stderr, "kernobrevo: %s\n", error.c_str());
            return 2;
        }
    }
    std::unique_ptr<kb::RecordingFile> recording;
    if (!files.record.empty()) {
        recording = std::make_unique<kb::RecordingFile>(files.record);
        std::string error;
        if (!recording->Open(error)) {
            std::fprintf(stderr, "kernobrevo: %s\n", error.c_str());
            return 2;
        }
    }
    // The toolkit's accessibility bridge, which starts with the first window, waits for ever on
    // a bus that accepts and never answers; the buses are asked first, beside the making of the
    // application.
    kb::BusProbe buses(std::chrono::milliseconds(1500)); // at most 1.75 s, then on
    kb::FontWarmUp fonts;
    std::future<kb::AssetPictures> pictures = std::async(std::launch::async, [] {
        return kb::AssetPictures(kb::AssetPictures::DevicePicture::WhenShown);
    });
    QApplication app(argc, argv);
    kb::EndNowWhenTheDisplayGoes();
    fonts.ApplicationMade();
    QApplication::setApplicationName(QString::fromLatin1(kb::kTitle));
    QApplication::setDesktopFileName(QStringLiteral("kernobrevo"));
    if (const std::optional<std::string> silent = buses.SilentBus())
        kb::StartWithoutAccessibility(*silent);
    else if (const char* path = std::getenv("PATH");
             // Without PATH, exec looks where the C library's default says.
             buses.NoSessionBus() && !kb::CanStartSessionBus(path ? path : "/bin:/usr/bin"))
        // libdbus would fork the process to run a dbus-launch that is not there, from the
        // bridge's thread while others run: a fork that, under a sanitizer, can hang for good on
        // a lock another thread held, and the start with it. With no bus there is no one to
        // reach.
        kb::MakeAccessibilityWithoutBuses();

    // SDL2 comes in only when the player opens the sound.
    kb::DeferredSoundLibrary sound(kb::SoundModulePath());
    kb::SystemWallClock systemClock;
    std::unique_ptr<kb::Recorder> recorder;
    if (recording)
        recorder = std::make_unique<kb::Recorder>(
            systemClock, [&recording](const std::string& line) { recording->Line(line); });
    // A replay keeps the time of day and the best scores of its recording, and leaves the
    // user's own settings alone.
    kb::VirtualWallClock replayClock;
    QString settingsFile;
    if (replay) {
        settingsFile = replayFolder->StoreFile();
        kb::SettingsStore seed(settingsFile);
        seed.WriteInteger(kb::setting::HiScoreAWrite, replay->hiScoreA);
        seed.WriteInteger(kb::setting::HiScoreBWrite, replay->hiScoreB);
        // The size is the viewer's own.
        seed.WriteInteger(kb::setting::Zoom, kb::SettingsStore().ReadInteger(
                                                 kb::setting::Zoom, kb::setting::ZoomDefault));
    }
    kb::WallClock& wallClock = recorder ? recorder->Clock()
                               : replay ? static_cast<kb::WallClock&>(replayClock)
                                        : systemClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real(), pictures.get(),
                        kb::Program::DeviceWindow::ShownBeforeLauncher, settingsFile);
    std::unique_ptr<kb::ReplayPlayer> player;
    if (replay) {
        replayClock.Attach(program.Timers());
        player = std::make_unique<kb::ReplayPlayer>(program, replayClock, std::move(*replay));
        app.installEventFilter(player.get());
    }
    // Kept as the keys keep it; PLAY shows the device at it.
    if (zoom) program.Device().StoreZoom(*zoom);
    for (const QString& error : program.Pictures().errors())
        std::fprintf(stderr, "kernobrevo: picture %s\n", qPrintable(error));

    if (recorder) recorder->Start(program.Device());
    kb::TForm1& form1 = program.Form1();
    // The driver listens to the timers from here on: input and changes of the timers keep it in
    // step by themselves.
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    form1.onClosed = [] { QCoreApplication::quit(); };
    if (player) program.Device().RunEachAtItsMillisecond();
    driver.catchUp = [&program](kb::Millis now) { program.Device().CatchUpTo(now); };
    if (player) player->Start();
    // Game controllers are read once PLAY has shown the device, from the sound's module: SDL2
    // comes in then, with or without sound. Like the keys they play while the device has the
    // keyboard, so that of two copies open only the one in front moves. A recorded game plays
    // without them.
    std::unique_ptr<kb::PadLink> pads;
    if (!player) {
        pads = std::make_unique<kb::PadLink>(
            program.Device(), [&form1] { form1.Settle(); },
            [&form1] { return form1.OnScreen() && form1.isActiveWindow(); });
        form1.onComeOnScreen = [&pads] { pads->Start(kb::SoundModulePath()); };
    }
    driver.Rearm();
    // A recording may end the run before the event loop starts (an Exit at its first
    // millisecond), when a quit would not reach the loop.
    const int status = form1.Closed() ? 0 : app.exec();
    if (recorder) {
        // As its replay prints them.
        for (const std::string& line : recorder->Finish())
            std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    // What a return would still do that matters: the replay's own settings go.
    replayFolder.reset();
    kb::EndNow(status);
}
