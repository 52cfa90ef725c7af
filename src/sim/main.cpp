// kernobrevo-sim: the program without a screen, on a virtual clock, driven by a script read
// from standard input, one command a line.
#include "sim/sim_session.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    // No display and no sound card: the same windows on the offscreen platform, the same sound
    // layer on SDL's silent output.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kb::Program::kTitle));

    kb::SimSession session(std::cout);
    std::string line;
    for (int number = 1; !session.Ended() && std::getline(std::cin, line); ++number) {
        if (const auto error = session.Execute(line)) {
            std::cout.flush();
            std::cerr << "kernobrevo-sim: line " << number << ": " << *error << '\n';
            return 2;
        }
    }
    return 0;
}
