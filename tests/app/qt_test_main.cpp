// Runs the window tests on Qt's offscreen platform, with the settings in a folder of their own
// and SDL on its silent output, so no test touches the user's files or speakers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

// The platform may be chosen at build time: a test of what only a real platform does (its
// accessibility bridge) runs on X, in a display of its own.
#ifndef KB_TEST_PLATFORM
#define KB_TEST_PLATFORM "offscreen"
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", KB_TEST_PLATFORM);
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
