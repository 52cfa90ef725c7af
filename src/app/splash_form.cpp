#include "app/splash_form.h"

#include "app/about_form.h"
#include "app/accessibility.h"
#include "app/asset_pictures.h"
#include "app/form_label.h"
#include "app/launcher_keys.h"
#include "app/links.h"
#include "app/main_window.h"
#include "app/title.h"
#include "sound/sample_bank.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <xcb/xproto.h>

#include <algorithm>
#include <cmath>

namespace kb {
namespace {

constexpr int kClientWidth = 269;
constexpr int kClientHeight = 405;

// On a screen this high or lower the 580-pixel device keeps its top where it is, at the screen's
// top edge from the start, rather than being centred into a margin of a few pixels.
constexpr int kTallScreen = 600;

const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Texts of this build. The version line carries the series designation "KB" (Kerno - Brevo).
constexpr const char* kVersion = "Version KB 1.01";
constexpr const char* kReleased = "Released by Orvane on 30 December 2026";
constexpr const char* kDedicated = "Dedicated to the memory of Ilse Marovan,";
constexpr const char* kInventor = "author of \"The Kerno Strips\"";

// Another X client may destroy the launcher's window outright (xkill, `xdotool windowclose`):
// with no window manager to ask, that is the only close there is. It ends the program too.
class WindowDestroyed final : public QAbstractNativeEventFilter {
public:
    WindowDestroyed(const QWidget& window, std::function<void()> then)
        : window_(window), then_(std::move(then)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == window_.internalWinId()) then_();
        return false;
    }

private:
    const QWidget& window_;
    std::function<void()> then_;
};

// The picture at a scaled screen's whole ratio (rounded up), each pixel a square as the device
// is drawn: left to the toolkit, a picture is scaled smoothly, and the pixel art blurs.
QPixmap Crisp(QImage picture, qreal ratio) {
    const int factor = std::max(1, static_cast<int>(std::ceil(ratio - 0.01)));
    if (factor > 1)
        picture =
            picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPixmap pixmap = QPixmap::fromImage(std::move(picture));
    pixmap.setDevicePixelRatio(factor);
    return pixmap;
}

LabelLook Look(int pixelSize, bool bold, QColor colour, bool underline = false) {
    LabelLook look;
    look.pixelSize = pixelSize;
    look.bold = bold;
    look.colour = colour;
    look.underline = underline;
    look.alignment = Qt::AlignHCenter;
    return look;
}

} // namespace

TSplashForm::TSplashForm(TForm1& form1, LauncherActions& device, DesktopServices desktop,
                         QImage picture)
    // A title bar and nothing more, but closable: without the close hint the window offers the
    // desktop no close function at all (on X its Motif hints say so), and KWin and mutter then
    // refuse Alt+F4 and their menu's Close. Desktops that draw a close button for every closable
    // window draw one here too.
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      form1_(form1), device_(device), desktop_(std::move(desktop)) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("About Kerno - Brevo..."));
    setFixedSize(kClientWidth, kClientHeight);
    // Hiding the launcher, or the user closing it, must never end the run: only the main window
    // does that.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetDesignedLook(*this, Qt::black);

    BuildControls(std::move(picture));
    BuildMenu();
    DescribeLauncher(*this);
    FormCreate();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        destroyed_ = std::make_unique<WindowDestroyed>(*this, [this] {
            QMetaObject::invokeMethod(this, &TSplashForm::PM_10ExitClick, Qt::QueuedConnection);
        });
        QCoreApplication::instance()->installNativeEventFilter(destroyed_.get());
    }
    // Created visible: the user sees the launcher before the device comes on screen.
    show();
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::BuildControls(QImage picture) {
    Im_Piccina = new QLabel(this);
    Im_Piccina->setObjectName(QStringLiteral("Im_Piccina"));
    Im_Piccina->setGeometry(19, 75, 230, 164);
    // Drawn at the box's top-left corner at its own size, as a picture control shows a picture.
    Im_Piccina->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without the picture the box stays black; the launcher works the same.
    if (!picture.isNull())
        Im_Piccina->setPixmap(Crisp(std::move(picture), Im_Piccina->devicePixelRatioF()));

    La_Title = MakeLabel(this, "La_Title", QString::fromLatin1(kTitle), QRect(10, 16, 249, 15),
                         Look(12, true, Qt::white));
    La_Version = MakeLabel(this, "La_Version", QString::fromLatin1(kVersion), QRect(87, 32, 96, 15),
                           Look(12, true, Qt::white));
    La_Released = MakeLabel(this, "La_Released", QString::fromLatin1(kReleased),
                            QRect(6, 52, 257, 14), Look(11, false, Qt::white));
    La_Email = MakeLabel(this, "La_Email", Text(links::EmailLink), QRect(24, 306, 222, 15),
                         Look(12, false, kAqua, true));
    La_Http = MakeLabel(this, "La_Http", Text(links::WebLink), QRect(36, 284, 198, 15),
                        Look(12, false, kAqua, true));
    La_Dedicated = MakeLabel(this, "La_Dedicated", QString::fromLatin1(kDedicated),
                             QRect(10, 246, 249, 14), Look(11, false, kSilver));
    La_Inventor = MakeLabel(this, "La_Inventor", QString::fromLatin1(kInventor),
                            QRect(30, 262, 209, 14), Look(11, false, kSilver));
    LabelLook soundLook = Look(11, false, Qt::white);
    soundLook.alignment = Qt::AlignLeft;
    La_Sound = MakeLabel(this, "La_Sound", QStringLiteral("Select sound mode:"),
                         QRect(32, 333, 100, 14), soundLook);

    for (QLabel* link : {La_Email, La_Http}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    Puls_Play = new QPushButton(QStringLiteral("- PLAY -"), this);
    Puls_Play->setObjectName(QStringLiteral("Puls_Play"));
    Puls_Play->setGeometry(102, 368, 65, 25);
    QFont playFont(ControlFamily());
    playFont.setPixelSize(11);
    playFont.setBold(true);
    Puls_Play->setFont(playFont);
    Puls_Play->setCursor(Qt::PointingHandCursor);
    // Reached by Tab through the launcher's own cycle (launcher_keys.h); from the list, Enter or
    // Space presses it.
    Puls_Play->setFocusPolicy(Qt::ClickFocus);
    Puls_Play->setAutoDefault(false);
    connect(Puls_Play, &QPushButton::clicked, this, &TSplashForm::Puls_PlayClick);
    connect(Puls_Play, &QPushButton::pressed, this, [this] {
        if (playNear) playNear();
    });
    Puls_Play->installEventFilter(this);

    CB_Sound = new QComboBox(this);
    CB_Sound->setObjectName(QStringLiteral("CB_Sound"));
    CB_Sound->setEditable(false);
    CB_Sound->setGeometry(139, 330, 97, 21);
    CB_Sound->addItems({QString::fromLatin1(kWindowsMM), QString::fromLatin1(kDirectSound),
                        QString::fromLatin1(kNoSound)});
    QFont listFont(TextFamily());
    listFont.setPixelSize(11);
    CB_Sound->setFont(listFont);
    QPalette listPalette = CB_Sound->palette();
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        listPalette.setColor(role, Qt::white);
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        listPalette.setColor(role, Qt::black);
    CB_Sound->setPalette(listPalette);
    // No tab stop either, but the keyboard's from the start (launcher_keys.h).
    CB_Sound->setFocusPolicy(Qt::ClickFocus);
    // A pick by the user, even of the entry already shown; choices made by the program itself do
    // not count as a change.
    connect(CB_Sound, &QComboBox::activated, this, &TSplashForm::CB_SoundChange);
    LetTheKeyboardWorkTheLauncher(
        *CB_Sound, *Puls_Play,
        {{La_Http, [this] { La_HttpClick(); }}, {La_Email, [this] { La_EmailClick(); }}});
}

void TSplashForm::BuildMenu() {
    PM_Menu = new QMenu(this);
    PM_Menu->setObjectName(QStringLiteral("PM_Menu"));
    const auto item = [this](const char* name, const char* caption, QKeySequence shortcut,
                             void (TSplashForm::*handler)()) {
        QAction* action = PM_Menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // The menu is the main window's: its keys act while the main window has the focus,
            // and never in the launcher or the About box.
            action->setShortcutContext(Qt::WindowShortcut);
            form1_.addAction(action);
        }
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [this](const char* name) {
        QAction* action = PM_Menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    PM_1About = item("PM_1About", "About...", Qt::Key_F1, &TSplashForm::PM_1AboutClick);
    PM_2N1 = separator("PM_2N1");
    PM_3Readme = item("PM_3Readme", "View 'Readme.txt'", Qt::Key_F2, &TSplashForm::PM_3ReadmeClick);
    PM_4Whatsnew =
        item("PM_4Whatsnew", "View 'Whatsnew.txt'", Qt::Key_F3, &TSplashForm::PM_4WhatsnewClick);
    PM_5N2 = separator("PM_5N2");
    PM_6Instruct =
        item("PM_6Instruct", "Open 'Manual.exe'", Qt::Key_F4, &TSplashForm::PM_6InstructClick);
    PM_7N3 = separator("PM_7N3");
    PM_8Hiscore =
        item("PM_8Hiscore", "Reset Hiscores", QKeySequence(), &TSplashForm::PM_8HiscoreClick);
    PM_9N4 = separator("PM_9N4");
    PM_10Exit = item("PM_10Exit", "E&xit", Qt::Key_Escape, &TSplashForm::PM_10ExitClick);
    PM_Menu->setDefaultAction(PM_1About);
}

void TSplashForm::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        CentreOnScreen();
        // The frame is known once the window manager has framed the window, by the time it is
        // first exposed: then the framed window is centred.
        if (windowHandle()) windowHandle()->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

void TSplashForm::CentreOnScreen() {
    if (!desktop_.screenSize) return;
    const QSize screen = desktop_.screenSize();
    centredIn_ = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(centredIn_);
    const QPoint frameAt((screen.width() - outer.width()) / 2,
                         (screen.height() - outer.height()) / 2);
    setGeometry(QRect(frameAt + QPoint(centredIn_.left(), centredIn_.top()), size()));
}

void TSplashForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Nothing of the program closes the launcher (PLAY hides it): this is a close through the
    // window manager, by a close button the launcher does not ask for or a close request. Unless
    // the device has closed already, the program ends as by the menu's Exit.
    if (!form1_.Closed()) PM_10ExitClick();
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move) &&
        windowHandle()->frameMargins() != centredIn_)
        CentreOnScreen();
    if (watched == Puls_Play && event->type() == QEvent::Enter && playNear) playNear();
    // A link is clicked when the left button goes up over it.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == La_Email || watched == La_Http)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (watched == La_Email)
                La_EmailClick();
            else
                La_HttpClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSplashForm::FormCreate() {
    const int stored = device_.StoredSoundMode();
    // Any number that is no entry's index shows no choice, so the user has to make one.
    CB_Sound->setCurrentIndex(stored >= 0 && stored < CB_Sound->count() ? stored : -1);
    if (CB_Sound->currentText().isEmpty()) Puls_Play->setEnabled(false);
}

void TSplashForm::CB_SoundChange() {
    if (!CB_Sound->currentText().isEmpty()) Puls_Play->setEnabled(true);
}

void TSplashForm::Puls_PlayClick() {
    // Sound opens at most once a run, and nothing shows the launcher again once PLAY has hidden
    // it: a second click (a double click, a queued one) starts nothing more.
    if (played_) return;
    using Choice = LauncherActions::SoundChoice;
    const QString shown = CB_Sound->currentText();
    Choice choice;
    if (shown == QLatin1String(kNoSound))
        choice = Choice::NoSound;
    else if (shown == QLatin1String(kWindowsMM))
        choice = Choice::WindowsMM;
    else if (shown == QLatin1String(kDirectSound))
        choice = Choice::DirectSound;
    else
        // PLAY is enabled only while an entry is shown; without one there is nothing to start.
        return;
    played_ = true;

    const bool loaded = device_.Play(choice, [this] {
        // The box says only that the folder is broken; the usual cause and its cure go to
        // whoever started the program.
        if (desktop_.notice)
            desktop_.notice(
                QStringLiteral("%1/SOUND/Chance.wav could not be loaded: the SOUND folder "
                               "is looked for in the current folder, so start the program "
                               "in the folder that holds it (the kernobrevo command does), "
                               "or reinstall it if the folder is missing or incomplete")
                    .arg(QDir::currentPath()));
        if (desktop_.errorMessage) desktop_.errorMessage(Text(kSoundFolderBrokenMessage));
    });
    if (!loaded) {
        // The program is ending: the device stays off screen and the launcher where it is.
        if (desktop_.terminate) desktop_.terminate();
        return;
    }

    // The device comes at its stored size, so that it is centred as it will be shown.
    form1_.RestoreZoom();
    QPoint at = form1_.pos();
    if (desktop_.screenSize) {
        const QSize screen = desktop_.screenSize();
        const QSize outer = form1_.frameGeometry().size();
        const int left = (screen.width() - outer.width()) / 2;
        const int top =
            screen.height() > kTallScreen ? (screen.height() - outer.height()) / 2 : form1_.y();
        at = QPoint(left, top);
    }
    form1_.ComeOnScreen(at);
    // Only hidden: the launcher still owns the main window's menu.
    hide();
}

void TSplashForm::La_EmailClick() {
    if (desktop_.shellOpen) desktop_.shellOpen(Text(links::EmailLink));
}

void TSplashForm::La_HttpClick() {
    if (desktop_.shellOpen) desktop_.shellOpen(Text(links::WebLink));
}

void TSplashForm::PM_1AboutClick() {
    if (!aboutForm) return;
    TAboutForm& box = aboutForm();
    box.show();
    box.raise();
    box.activateWindow();
}

void TSplashForm::PM_3ReadmeClick() {
    if (desktop_.shellOpen) desktop_.shellOpen(QStringLiteral("readme.txt"));
}

void TSplashForm::PM_4WhatsnewClick() {
    if (desktop_.shellOpen) desktop_.shellOpen(QStringLiteral("whatsnew.txt"));
}

void TSplashForm::PM_6InstructClick() {
    // The item names Manual.EXE, which no release has come with; the player's manual that
    // does come with the program stands in for it. The shell's open reports nothing, so a
    // missing manual is said here.
    for (const QString& manual : {QStringLiteral("Manual.EXE"), QStringLiteral("manual.html")}) {
        if (!QFileInfo(manual).isFile()) continue;
        if (desktop_.shellOpen) desktop_.shellOpen(manual);
        return;
    }
    if (desktop_.errorMessage)
        desktop_.errorMessage(
            QStringLiteral("No manual was found: neither Manual.EXE nor manual.html is in %1.")
                .arg(QDir::toNativeSeparators(QDir::currentPath())));
}

void TSplashForm::PM_8HiscoreClick() {
    device_.ResetHiscores();
    if (desktop_.beep) desktop_.beep();
}

void TSplashForm::PM_10ExitClick() {
    device_.Exit();
}

} // namespace kb
