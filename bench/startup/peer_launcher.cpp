// The yardstick for the launcher's start-up: the same window made the plain Qt way, with nothing
// else done at start. A black window of the launcher's size with, at fixed places, the
// launcher's picture (read through QPixmap from the same JPEG), three lines of text, the sound
// list and the PLAY button.
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Peer launcher"));
    window.setFixedSize(269, 405);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    window.setFont(font);

    auto* picture = new QLabel(&window);
    picture->setGeometry(19, 75, 230, 164);
    picture->setPixmap(QPixmap(QStringLiteral(":/launcher/Im_Piccina.jpg")));

    const auto line = [&window](const char* text, QRect box) {
        auto* label = new QLabel(QString::fromLatin1(text), &window);
        label->setGeometry(box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    };
    line("Kerno - Brevo (Ludora) Simulator", {10, 16, 249, 15});
    line("Released by Orvane on 30 December 2026", {6, 52, 257, 14});
    line("Select sound mode:", {32, 333, 100, 14});

    auto* list = new QComboBox(&window);
    list->setGeometry(139, 330, 97, 21);
    list->addItems({QStringLiteral("Windows MM"), QStringLiteral("DirectSound"),
                    QStringLiteral("(no sound)")});
    auto* play = new QPushButton(QStringLiteral("- PLAY -"), &window);
    play->setGeometry(102, 368, 65, 25);

    window.show();
    return app.exec();
}
