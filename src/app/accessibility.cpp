#include "app/accessibility.h"

#include "app/hotspot.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "device/accessible_text.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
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

// The device's window is there before PLAY, off the screen, but nothing of it shows.
void HideUntilPlay(const TForm1& form1, QAccessible::State& s) {
    if (form1.OnScreen()) return;
    s.invisible = true;
    s.offscreen = true;
    s.focusable = false;
    s.focused = false;
}

QString Reading(const TForm1& form1) {
    return QString::fromStdString(ReadoutText(form1.Core()));
}

// The device's window: hidden until PLAY; its description starts with what the readout shows,
// so that a screen reader's question of where it is (Orca's Where Am I) gets the reading.
class DeviceAccessible final : public QAccessibleWidget {
public:
    explicit DeviceAccessible(TForm1* form1)
        : QAccessibleWidget(form1, QAccessible::Window), form1_(*form1) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Description) return QAccessibleWidget::text(t);
        const QString keys = Text(DeviceKeysText());
        return form1_.OnScreen() ? Reading(form1_) + QStringLiteral(". ") + keys : keys;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        HideUntilPlay(form1_, s);
        return s;
    }

private:
    const TForm1& form1_;
};

// What a screen reader speaks as it shows, as a notification: the one kind of change Orca (43)
// speaks of an object that has no focus. Qt 6.4 has no announcement of its own.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
};

constexpr const char* kAnnouncement = "kb_announcement";

// Says `text` through a child of `window` that is shown anew with it as its name; made at the
// first announcement.
void Announce(QWidget& window, const QString& text) {
    auto* note =
        window.findChild<QWidget*>(QLatin1String(kAnnouncement), Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new QWidget(&window);
        note->setObjectName(QLatin1String(kAnnouncement));
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setFocusPolicy(Qt::NoFocus);
        note->setGeometry(0, 0, 1, 1);
        note->hide();
    }
    note->hide();
    note->setAccessibleName(text);
    note->show();
}

// A label that opens a link when clicked: a link to the technology, opened by its press action.
class LinkAccessible final : public QAccessibleWidget {
public:
    LinkAccessible(QWidget* label, std::function<void()> open)
        : QAccessibleWidget(label, QAccessible::Link), open_(std::move(open)) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && open_) open_();
    }

private:
    std::function<void()> open_;
};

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
        if (const auto* form1 = qobject_cast<const TForm1*>(spot_.parentWidget()))
            HideUntilPlay(*form1, s);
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
        QAccessibleTextUpdateEvent update(&spot_, 0, before, now);
        QAccessible::updateAccessibility(&update);
        // The events above are what the readout's own object says; the screen reader speaks
        // only the announcement.
        Announce(*spot_.window(), now);
    }

    // The device has come on screen: the screen reader reads the reading there with the
    // window's description (DeviceAccessible), and is told of changes from it on.
    void Shown() { said_ = Reading(); }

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
    QString Reading() const { return kb::Reading(Form1()); }

    QString said_;
};

// The launcher's links, known once the launcher has them.
std::function<void()> LinkOpening(QObject* object) {
    auto* launcher = qobject_cast<TSplashForm*>(object->parent());
    if (!launcher) return {};
    if (object == launcher->La_Http) return [launcher] { launcher->La_HttpClick(); };
    if (object == launcher->La_Email) return [launcher] { launcher->La_EmailClick(); };
    return {};
}

QAccessibleInterface* SpotInterface(const QString& key, QObject* object) {
    if (key == QLatin1String(TForm1::staticMetaObject.className()))
        return new DeviceAccessible(static_cast<TForm1*>(object));
    if (object->objectName() == QLatin1String(kAnnouncement) && object->isWidgetType())
        return new AnnouncementAccessible(static_cast<QWidget*>(object));
    if (std::function<void()> open = LinkOpening(object))
        return new LinkAccessible(static_cast<QWidget*>(object), std::move(open));
    if (key != QLatin1String(Hotspot::staticMetaObject.className())) return nullptr;
    auto* spot = qobject_cast<Hotspot*>(object);
    if (!spot) return nullptr;
    const std::string_view name = spot->Spec().name;
    if (name == kScreen && qobject_cast<TForm1*>(spot->parentWidget()))
        return new ScreenAccessible(spot);
    const bool joystick = name == "Sh_Movement";
    return new SpotAccessible(spot, joystick ? QAccessible::Graphic : QAccessible::Button);
}

void InstallInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&SpotInterface);
        return true;
    }();
    (void)installed;
}

} // namespace

void DescribeLauncher(TSplashForm& l) {
    InstallInterfaces();
    // A label's text, given as it is made, may have told the toolkit's accessibility of it
    // already, and so made its interface before the launcher held it as a link: it is made anew.
    for (QLabel* link : {l.La_Http, l.La_Email})
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(link);
            made && made->role() != QAccessible::Link)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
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
                            "default sound output; (no sound): a silent game. Up and Down "
                            "pick, Enter plays"));
    // Orca (43) says nothing of a closed list's new entry: the entry picked with the keyboard
    // is announced. The program's own choice at the start is not the user's.
    QObject::connect(l.CB_Sound, &QComboBox::currentIndexChanged, &l, [&l] {
        if (!QAccessible::isActive() || !l.isActiveWindow() || !l.CB_Sound->hasFocus() ||
            l.CB_Sound->view()->isVisible())
            return;
        Announce(l, l.CB_Sound->currentText());
    });
    Describe(l.PM_Menu, QStringLiteral("Menu"),
             QStringLiteral("The device's menu: About, the texts, the manual, Reset Hiscores and "
                            "Exit"));
    Describe(l.Puls_Play, QStringLiteral("PLAY"),
             QStringLiteral("Starts the device with the sound mode picked; disabled until one is "
                            "picked"));
}

void DescribeDevice(TForm1&) {
    // The window's description is its interface's own (DeviceAccessible).
    InstallInterfaces();
}

namespace {

ScreenAccessible* ScreenOf(const TForm1& form1) {
    Hotspot* screen = form1.HotspotNamed(kScreen);
    return screen ? dynamic_cast<ScreenAccessible*>(QAccessible::queryAccessibleInterface(screen))
                  : nullptr;
}

} // namespace

void AnnounceReadout(const TForm1& form1) {
    if (!form1.OnScreen() || !QAccessible::isActive()) return;
    if (ScreenAccessible* reading = ScreenOf(form1)) reading->Refresh();
}

void DeviceCameOnScreen(TForm1& form1) {
    if (!QAccessible::isActive()) return;
    QAccessible::State shown;
    shown.invisible = true;
    shown.offscreen = true;
    QAccessibleStateChangeEvent change(&form1, shown);
    QAccessible::updateAccessibility(&change);
    if (ScreenAccessible* reading = ScreenOf(form1)) reading->Shown();
}

} // namespace kb
