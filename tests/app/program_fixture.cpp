/*
 * Builds the world a whole-program test runs in and takes it down again. SetUp empties the
 * settings, fills a temporary folder with sample files and makes it the working folder; Start then
 * builds the Program with desktop callbacks that write to the log. Values stored and samples
 * removed between the two are what the program finds when it is built. TearDown destroys the
 * program before it leaves the folder.
 */
#include "program_fixture.h"

#include "../settings/temp_folder.h"
#include "fake_sound_library.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "sound/recording_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QSettings>

#include <filesystem>

namespace kb::test {

std::vector<std::string> AllSampleNames() {
    std::vector<std::string> names = {"Chance", "Hammer1", "Hammer2", "Jingle1", "Jingle2",
                                      "Jump",   "Miss1",   "Miss2",   "Over",    "Start"};
    for (int note = 1; note <= 28; ++note) names.push_back("Note" + std::to_string(note));
    return names;
}

int CountOf(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : calls) n += call.starts_with(prefix) ? 1 : 0;
    return n;
}

// Members are built in the order declared, so fakeLibrary has to stay above sound, which is
// constructed from it.
struct ProgramTest::Rig {
    explicit Rig(ProgramTest& test)
        : sound(fakeLibrary, [&test](const std::string& call) {
              // The stored mode goes in just ahead of the Init call itself, so a test can tell
              // whether a setting was written before or after the library was started.
              if (call.starts_with("Init "))
                  test.soundCalls.push_back("SoundMode=" +
                                            std::to_string(Stored(setting::SoundMode)));
              test.soundCalls.push_back(call);
          }) {}

    TempFolder folder;
    std::filesystem::path previous;
    FakeSoundLibrary fakeLibrary;
    RecordingSoundLibrary sound;
    VirtualWallClock wallClock;
};

ProgramTest::ProgramTest() : rig_(std::make_unique<Rig>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Rig, which the header only
// declares.
ProgramTest::~ProgramTest() = default;

void ProgramTest::SetUp() {
    QSettings(QString::fromLatin1(setting::Organization.data(), setting::Organization.size()),
              QString::fromLatin1(setting::Application.data(), setting::Application.size()))
        .clear();
    // Four bytes make each file exist under its name; there is no sound in it.
    for (const std::string& name : AllSampleNames())
        WriteBytes(rig_->folder / "SOUND" / (name + ".wav"), "RIFF");
    // The player's manual lies in every run folder, where the menu's Manual item finds it.
    WriteBytes(rig_->folder / "manual.html", "<!DOCTYPE html>");
    rig_->previous = std::filesystem::current_path();
    std::filesystem::current_path(rig_->folder.path());
}

void ProgramTest::TearDown() {
    // The program goes while its folder is still the working one and while the sound library and
    // clock it refers to still exist.
    program_.reset();
    std::filesystem::current_path(rig_->previous);
}

void ProgramTest::Store(std::string_view name, int value) {
    SettingsStore().WriteInteger(name, value);
}

int ProgramTest::Stored(std::string_view name, int absent) {
    return SettingsStore().ReadInteger(name, absent);
}

void ProgramTest::RemoveSample(const std::string& name) {
    // Removing a file that is not there is no error.
    std::filesystem::remove(rig_->folder / "SOUND" / (name + ".wav"));
}

Program& ProgramTest::Start() {
    DesktopServices desktop;
    // Read through the fixture at each call, so a test may change the screen size after Start as
    // well.
    desktop.screenSize = [this] { return screen; };
    desktop.shellOpen = [this](const QString& target) {
        log.push_back("open " + target.toStdString());
    };
    desktop.beep = [this] { log.push_back("beep"); };
    desktop.errorMessage = [this](const QString& text) {
        log.push_back("message " + text.toStdString());
    };
    desktop.terminate = [this] {
        // Shows what had been saved by the time the program asked to end; with nothing stored it
        // reads SoundMode=-999.
        log.push_back("terminate with SoundMode=" + std::to_string(Stored(setting::SoundMode)));
    };
    program_ = std::make_unique<Program>(rig_->sound, rig_->wallClock, std::move(desktop),
                                         AssetPictures(devicePicture));
    // The timers belong to the program, so the clock can be attached only once it is built.
    rig_->wallClock.Attach(program_->Timers());
    return *program_;
}

} // namespace kb::test
