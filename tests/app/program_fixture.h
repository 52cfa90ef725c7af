#pragma once

#include "../settings/temp_folder.h"
#include "app/program.h"
#include "fake_sound_library.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "sound/recording_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kb::test {

// The sample files the bank loads, by name, written out here rather than taken from the code
// under test.
inline std::vector<std::string> AllSampleNames() {
    std::vector<std::string> names = {"Chance", "Hammer1", "Hammer2", "Jingle1", "Jingle2",
                                      "Jump",   "Miss1",   "Miss2",   "Over",    "Start"};
    for (int note = 1; note <= 28; ++note) names.push_back("Note" + std::to_string(note));
    return names;
}

// How many of the calls start with the prefix.
inline int CountOf(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : calls) n += call.starts_with(prefix) ? 1 : 0;
    return n;
}

// A whole program as start-up builds it, on a fake sound library inside a working folder of its
// own, with every request to the desktop written down instead of carried out. The per-user
// settings start empty for each test; Start() builds the windows, so a test can store values
// first, as an earlier run would have.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QString::fromLatin1(setting::Organization.data(), setting::Organization.size()),
                  QString::fromLatin1(setting::Application.data(), setting::Application.size()))
            .clear();
        for (const std::string& name : AllSampleNames())
            WriteBytes(folder_ / "SOUND" / (name + ".wav"), "RIFF");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
    }

    void TearDown() override {
        program_.reset();
        std::filesystem::current_path(previous_);
    }

    void Store(std::string_view name, int value) { SettingsStore().WriteInteger(name, value); }
    // What the store holds under the name, or `absent` when it holds nothing there.
    static int Stored(std::string_view name, int absent = kAbsent) {
        return SettingsStore().ReadInteger(name, absent);
    }
    void RemoveSample(const std::string& name) {
        std::filesystem::remove(folder_ / "SOUND" / (name + ".wav"));
    }

    Program& Start() {
        DesktopServices desktop;
        desktop.screenSize = [this] { return screen; };
        desktop.shellOpen = [this](const QString& target) {
            log.push_back("open " + target.toStdString());
        };
        desktop.beep = [this] { log.push_back("beep"); };
        desktop.errorMessage = [this](const QString& text) {
            log.push_back("message " + text.toStdString());
        };
        desktop.terminate = [this] {
            log.push_back("terminate with SoundMode=" + std::to_string(Stored(setting::SoundMode)));
        };
        program_ = std::make_unique<Program>(sound_, wallClock_, std::move(desktop));
        wallClock_.Attach(program_->Timers());
        return *program_;
    }

    Program& P() { return *program_; }
    TForm1& Form1() { return program_->Form1(); }
    TSplashForm& Splash() { return program_->SplashForm(); }
    TAboutForm& About() { return program_->AboutForm(); }

    static constexpr int kAbsent = -999;

    QSize screen{1024, 768};
    // Every request to the desktop, in order.
    std::vector<std::string> log;
    // Every call into the sound library, in order; "Init" notes the stored sound mode it met.
    std::vector<std::string> soundCalls;

private:
    TempFolder folder_;
    std::filesystem::path previous_;
    FakeSoundLibrary fakeLibrary_;
    RecordingSoundLibrary sound_{
        fakeLibrary_, [this](const std::string& call) {
            if (call.starts_with("Init "))
                soundCalls.push_back("SoundMode=" + std::to_string(Stored(setting::SoundMode)));
            soundCalls.push_back(call);
        }};
    VirtualWallClock wallClock_;
    std::unique_ptr<Program> program_;
};

} // namespace kb::test
