// kernobrevo-sim: the program without a screen, on a virtual clock, driven by a script read
// from standard input, one command a line.
#include "app/own_store_folder.h"
#include "app/title.h"
#include "script/line.h"
#include "sim/sim_session.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The offscreen platform warns about what it cannot do (window masks, raising a window); the
// simulator's standard error is for the script's own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "kernobrevo-sim: " << message.toStdString() << '\n';
}

// Takes --store FILE (or --store=FILE) out of the arguments; none when it is not given, an empty
// name when it is given without one.
std::optional<std::string> TakeStore(int& argc, char** argv) {
    std::optional<std::string> store;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--store") == 0)
            store = i + 1 < argc ? argv[++i] : "";
        else if (std::strncmp(argv[i], "--store=", 8) == 0)
            store = argv[i] + 8;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return store;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::string> store = TakeStore(argc, argv);
    if (store && store->empty()) {
        std::cerr << "kernobrevo-sim: --store takes a file name\n";
        return 2;
    }
    // Made while the process has one thread: see OwnStoreFolder.
    std::unique_ptr<kb::OwnStoreFolder> ownStore;
    if (!store) {
        std::string error;
        ownStore = kb::OwnStoreFolder::Make(error);
        if (!ownStore) {
            std::cerr << "kernobrevo-sim: " << error << '\n';
            return 2;
        }
    }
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

    const kb::SimStore where = store ? kb::SimStore{QString::fromStdString(*store), false}
                                     : kb::SimStore{ownStore->StoreFile(), true};
    kb::SimSession session(std::cout, where);
    std::string line;
    kb::script::LineSource lines;
    int number = 0;
    while (!session.Ended() && lines.Next(std::cin, line, number)) {
        if (const auto error = session.Execute(line)) {
            std::cout.flush();
            std::cerr << "kernobrevo-sim: line " << number << ": " << *error << '\n';
            return 2;
        }
    }
    return 0;
}
