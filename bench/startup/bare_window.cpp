// The yardstick for start-up: a bare Qt Widgets window, started the way the simulator is. With
// --text it shows one line of text, so that it too loads the font database.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(269, 405);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        new QLabel(QStringLiteral("Select sound mode:"), &window);
    window.show();
    return app.exec();
}
