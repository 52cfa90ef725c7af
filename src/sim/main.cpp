// kernobrevo-sim: the program without a screen, on a virtual clock, driven by a script read
// from standard input, one command a line.
#include "app/title.h"
#include "sim/sim_session.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The offscreen platform warns about what it cannot do (window masks, raising a window); the
// simulator's standard error is for the script's own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "kernobrevo-sim: " << message.toStdString() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    // No display and no sound card: the same windows on the offscreen platform, the same sound
    // layer (our mixer on SDL2's audio output) on SDL's silent output.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The toolkit's plain event loop: the simulator turns it once a command and once a timer
    // run, and a turn of glib's costs more (a quarter of a played hour's CPU went to the
    // difference). Nothing here waits on glib's sources.
    qputenv("QT_NO_GLIB", "1");
    // The script is read a line at a time, its answers written a line at a time through the
    // streams alone.
    std::ios::sync_with_stdio(false);
    qInstallMessageHandler(QuietQtMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kb::kTitle));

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
