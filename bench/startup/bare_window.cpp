// The yardstick for start-up: a bare Qt Widgets window, started the way the simulator is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(269, 405);
    window.show();
    return app.exec();
}
