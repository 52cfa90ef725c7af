/*
 * Builds a Program whose sound, desktop services and clock are test objects, so that a test can
 * read what the program asked for. Sound calls are noted in CallLog and desktop requests in
 * requests; the two lists are separate, so neither tells the order between them.
 */
#pragma once

#include "app/program.h"
#include "game/virtual_wall_clock.h"
#include "sound/sound_library.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <string>
#include <vector>

namespace kb::test {

// A sound library that only notes the calls made to it.
class CallLog final : public SoundLibrary {
public:
    std::vector<std::string> calls;
    void Init(int, int, unsigned) override { calls.push_back("Init"); }
    void SetOutput(int type) override { calls.push_back("SetOutput " + std::to_string(type)); }
    SampleHandle Sample_Load(int, const std::string& path, unsigned, int) override {
        calls.push_back("Sample_Load " + path);
        // The call is noted even when the file is missing; only an existing file gets the next
        // handle, and 0 reports the failure.
        return QFile::exists(QString::fromStdString(path)) ? ++handles : 0;
    }
    void PlaySound(int, SampleHandle h) override { calls.push_back("PlaySound " + std::to_string(h)); }
    void StopSound(int) override { calls.push_back("StopSound"); }
    void Sample_Free(SampleHandle h) override { calls.push_back("Sample_Free " + std::to_string(h)); }
    void Close() override { calls.push_back("Close"); }
    SampleHandle handles = 0;
};

// One run of the program with its outside world recorded.
struct ProgramFixture {
    // The callbacks hold this, so the fixture must stay where it was built: a copied or moved one
    // would still record into the old object.
    ProgramFixture() {
        // Each run starts from no stored settings.
        QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(QStringLiteral("Orvane/KernoBrevo.conf")));
        DesktopServices d;
        // Reads the member at each call, so a test may change screen after construction.
        d.screenSize = [this] { return screen; };
        d.shellOpen = [this](const QString& t) { requests.push_back("open " + t.toStdString()); };
        d.beep = [this] { requests.push_back("beep"); };
        d.errorMessage = [this](const QString& t) {
            requests.push_back("message " + t.toStdString());
        };
        d.terminate = [this] { requests.push_back("terminate"); };
        program = std::make_unique<Program>(sound, clock, std::move(d));
        clock.Attach(program->Form1().Core().Clock);
    }

    QSize screen{1024, 768};
    std::vector<std::string> requests;
    CallLog sound;
    VirtualWallClock clock;
    // Declared last so that it is destroyed first, while the sound, clock and requests it refers
    // to still exist.
    std::unique_ptr<Program> program;
};

} // namespace kb::test
