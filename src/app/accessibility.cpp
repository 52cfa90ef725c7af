#include "app/accessibility.h"

#include "app/hotspot.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "device/accessible_text.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <string_view>
#include <utility>

namespace kb {
namespace {

constexpr std::string_view kScreen = "Sh_screen";

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Describe(QWidget* widget, const QString& name, const QString& description) {
    if (!name.isEmpty()) widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// A front-panel spot: a button of the device, or the joystick, with the hint as its description.
// The four buttons with handlers are pressed, as a click, by the technology's press action.
class SpotAccessible : public QAccessibleWidget {
public:
    SpotAccessible(Hotspot* spot, QAccessible::Role role)
        : QAccessibleWidget(spot, role), spot_(*spot) {
        const std::string_view name = spot->Spec().name;
        clicks_ =
            name == "Puls_GameA" || name == "Puls_GameB" || name == "Puls_Time" || name == "Sh_ACL";
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Text(SpotName(spot_.Spec().name));
        case QAccessible::Description:
            return Text(spot_.Spec().hint);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The alarm button has no use on this device; its hint says so.
        if (spot_.Spec().name == "Sh_Alarm") s.disabled = true;
        return s;
    }

    QStringList actionNames() const override {
        return clicks_ ? QStringList{pressAction()} : QStringList();
    }

    void doAction(const QString& action) override {
        if (!clicks_ || action != pressAction()) return;
        // Through the spot's own mouse handlers, as a click there would come.
        const QPoint at = spot_.rect().center();
        const QPoint global = spot_.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&spot_, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&spot_, &release);
    }

protected:
    Hotspot& spot_;

private:
    bool clicks_ = false;
};

// The screen, read as what its readout shows, in its name, its value and its text: "Score 120".
class ScreenAccessible final : public SpotAccessible, public QAccessibleTextInterface {
public:
    explicit ScreenAccessible(Hotspot* spot)
        : SpotAccessible(spot, QAccessible::StaticText), said_(Reading()) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return SpotAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            return Reading();
        case QAccessible::Description:
            return QStringLiteral("The device's screen: the score in a game, a best score while "
                                  "its game button is held, the time between games");
        default:
            return SpotAccessible::text(t);
        }
    }

    // Tells the technology of a new reading, once it has settled.
    void Refresh() {
        if (!ReadoutSettled(Form1().Core())) return;
        const QString now = Reading();
        if (now == said_) return;
        const QString before = std::exchange(said_, now);
        QAccessibleEvent named(&spot_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleValueChangeEvent value(&spot_, now);
        QAccessible::updateAccessibility(&value);
        QAccessibleTextUpdateEvent update(&spot_, 0, before, now);
        QAccessible::updateAccessibility(&update);
    }

    // ---- QAccessibleTextInterface: the reading, whole, with no caret and no selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Reading().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Reading().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // The spot's window, whose device it reads.
    const TForm1& Form1() const { return *static_cast<const TForm1*>(spot_.parentWidget()); }
    QString Reading() const { return QString::fromStdString(ReadoutText(Form1().Core())); }

    QString said_;
};

QAccessibleInterface* SpotInterface(const QString& key, QObject* object) {
    if (key != QLatin1String(Hotspot::staticMetaObject.className())) return nullptr;
    auto* spot = qobject_cast<Hotspot*>(object);
    if (!spot) return nullptr;
    const std::string_view name = spot->Spec().name;
    if (name == kScreen && qobject_cast<TForm1*>(spot->parentWidget()))
        return new ScreenAccessible(spot);
    const bool joystick = name == "Sh_Movement";
    return new SpotAccessible(spot, joystick ? QAccessible::Graphic : QAccessible::Button);
}

} // namespace

void DescribeLauncher(TSplashForm& l) {
    Describe(&l, QString(), QStringLiteral("Pick a sound output, then press PLAY"));
    Describe(l.Im_Piccina, QStringLiteral("The Kerno (Brevo) handheld"),
             QStringLiteral("A picture of the device this program simulates"));
    // The labels of plain text are named by their text.
    Describe(l.La_Title, QString(), QStringLiteral("The program's title"));
    Describe(l.La_Version, QString(), QStringLiteral("The version of this build"));
    Describe(l.La_Released, QString(), QStringLiteral("Who released this build, and when"));
    Describe(l.La_Dedicated, QString(), QStringLiteral("The dedication"));
    Describe(l.La_Inventor, QString(), QStringLiteral("The dedication, continued"));
    Describe(l.La_Sound, QString(), QStringLiteral("The label of the sound list"));
    Describe(l.La_Http, QStringLiteral("The maker's web site"),
             QStringLiteral("Click to open %1 in the browser").arg(l.La_Http->text()));
    Describe(l.La_Email, QStringLiteral("Mail to the author"),
             QStringLiteral("Click to write to %1")
                 .arg(l.La_Email->text().remove(QStringLiteral("mailto:"))));
    Describe(l.CB_Sound, QStringLiteral("Sound mode"),
             QStringLiteral("Windows MM or DirectSound: the game plays its sounds through the "
                            "default sound output; (no sound): a silent game"));
    Describe(l.PM_Menu, QStringLiteral("Menu"),
             QStringLiteral("The device's menu: About, the texts, the manual, Reset Hiscores and "
                            "Exit"));
    Describe(l.Puls_Play, QStringLiteral("PLAY"),
             QStringLiteral("Starts the device with the sound mode picked; disabled until one is "
                            "picked"));
}

void DescribeDevice(TForm1& form1) {
    static const bool installed = [] {
        QAccessible::installFactory(&SpotInterface);
        return true;
    }();
    (void)installed;
    Describe(&form1, QString(),
             QStringLiteral("The device. The left and right arrow keys move the dog, CTRL "
                            "strikes with the hammer; a right click opens the menu, Esc ends "
                            "the program"));
}

void AnnounceReadout(const TForm1& form1) {
    if (!QAccessible::isActive()) return;
    Hotspot* screen = form1.HotspotNamed(kScreen);
    if (!screen) return;
    if (auto* reading =
            dynamic_cast<ScreenAccessible*>(QAccessible::queryAccessibleInterface(screen)))
        reading->Refresh();
}

} // namespace kb
