#pragma once

#include "app/about_form.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_form.h"
#include "device_access.h"
#include "fake_sound_library.h"
#include "settings/setting_names.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <QSize>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {

// The sample files the bank loads, by name, written out here rather than taken from the code
// under test.
std::vector<std::string> AllSampleNames();

// How many of the calls start with the prefix.
int CountOf(const std::vector<std::string>& calls, const std::string& prefix);

// A whole program as start-up builds it, on a fake sound library inside a working folder of its
// own, with every request to the desktop written down instead of carried out. The per-user
// settings start empty for each test; Start() builds the windows, so a test can store values
// first, as an earlier run would have. Its workings are compiled once, in program_fixture.cpp,
// not in every test file.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;
    void SetUp() override;
    void TearDown() override;

    void Store(std::string_view name, int value);
    // What the store holds under the name, or `absent` when it holds nothing there.
    static int Stored(std::string_view name, int absent = kAbsent);
    void RemoveSample(const std::string& name);

    Program& Start();

    Program& P() { return *program_; }
    TForm1& Form1() { return program_->Form1(); }
    TSplashForm& Splash() { return program_->SplashForm(); }
    TAboutForm& About() { return program_->AboutForm(); }
    // The core, for a test that sets a state by hand.
    GameCore& Core() { return DeviceAccess::Core(program_->Device()); }

    static constexpr int kAbsent = -999;

    QSize screen{1024, 768};
    // When Start() decodes the device picture: at once, or when PLAY first shows it.
    AssetPictures::DevicePicture devicePicture = AssetPictures::DevicePicture::Now;
    // Every request to the desktop, in order.
    std::vector<std::string> log;
    // Every call into the sound library, in order; "Init" notes the stored sound mode it met.
    std::vector<std::string> soundCalls;

private:
    // The working folder, the sound libraries and the clock the program runs on.
    struct Rig;
    std::unique_ptr<Rig> rig_;
    std::unique_ptr<Program> program_;
};

} // namespace kb::test
