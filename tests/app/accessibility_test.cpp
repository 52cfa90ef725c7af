// The windows as a screen reader reads them, through the toolkit's accessibility: the
// launcher's controls, the front panel's spots, and the readout as words that follow the game.
#include "device/accessible_text.h"
#include "device/hotspots.h"
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include <string>
#include <utility>
#include <vector>

namespace kb {
namespace {

QAccessibleInterface* Of(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr) << object->objectName().toStdString();
    return iface;
}

std::string Says(QAccessibleInterface* iface, QAccessible::Text t) {
    return iface ? iface->text(t).toStdString() : std::string("(no interface)");
}

// What the technology is told while the test runs: each event, with the reading it carries.
class Listening {
public:
    Listening() {
        heard_ = &events;
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            std::string said;
            if (event->type() == QAccessible::ValueChanged)
                said = static_cast<QAccessibleValueChangeEvent*>(event)
                           ->value()
                           .toString()
                           .toStdString();
            else if (event->type() == QAccessible::TextUpdated)
                said =
                    static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted().toStdString();
            else if (event->type() == QAccessible::NameChanged ||
                     event->type() == QAccessible::ObjectShow)
                said = event->accessibleInterface()->text(QAccessible::Name).toStdString();
            else
                return;
            // What is shown is heard only of a notification: the announcements.
            if (event->type() == QAccessible::ObjectShow &&
                event->accessibleInterface()->role() != QAccessible::Notification)
                return;
            heard_->push_back({event->object(), event->type(), said});
        });
    }
    ~Listening() {
        QAccessible::installUpdateHandler(previous_);
        heard_ = nullptr;
    }

    // The toolkit's bridge turns on once it has found the accessibility bus.
    static bool On() {
        QDeadlineTimer patience(10'000);
        while (!QAccessible::isActive() && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return QAccessible::isActive();
    }

    struct Heard {
        QObject* object;
        QAccessible::Event type;
        std::string said;
        friend bool operator==(const Heard&, const Heard&) = default;
    };
    std::vector<Heard> events;
    std::vector<Heard> Take() { return std::exchange(events, {}); }

private:
    static inline std::vector<Heard>* heard_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

class Accessibility : public test::ProgramTest {};

TEST_F(Accessibility, EveryControlOfTheLauncherHasANameAndADescription) {
    Start();
    const QList<QWidget*> controls = Splash().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 11);
    for (QWidget* control : controls) {
        QAccessibleInterface* iface = Of(control);
        EXPECT_FALSE(Says(iface, QAccessible::Name).empty()) << control->objectName().toStdString();
        EXPECT_FALSE(Says(iface, QAccessible::Description).empty())
            << control->objectName().toStdString();
    }
    // The controls that act say what they do; a label of plain text is read as its text.
    struct Control {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    };
    for (const Control& c :
         {Control{Splash().Puls_Play, QAccessible::Button, "PLAY"},
          Control{Splash().CB_Sound, QAccessible::ComboBox, "Sound mode"},
          Control{Splash().La_Http, QAccessible::Link, "The maker's web site"},
          Control{Splash().La_Email, QAccessible::Link, "Mail to the author"},
          Control{Splash().La_Sound, QAccessible::StaticText, "Select sound mode:"}}) {
        QAccessibleInterface* iface = Of(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role) << c.name;
        EXPECT_EQ(Says(iface, QAccessible::Name), c.name);
    }
    EXPECT_EQ(Says(Of(Splash().La_Http), QAccessible::Description),
              "Click to open https://www.orvane.example/kerno in the browser");
    EXPECT_EQ(Says(Of(&Splash()), QAccessible::Name), "About Kerno - Brevo...");
    // The list says how to play from it.
    EXPECT_TRUE(Says(Of(Splash().CB_Sound), QAccessible::Description).ends_with("Enter plays"));
    // A link is opened by the technology's press, as by a click.
    for (QLabel* link : {Splash().La_Http, Splash().La_Email}) {
        QAccessibleActionInterface* action = Of(link)->actionInterface();
        ASSERT_NE(action, nullptr);
        action->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"open https://www.orvane.example/kerno",
                                             "open mailto:kerno@orvane.example"}));
}

// Before PLAY the device's window is there, off the screen, but reads as nothing shown; its
// description names every key, and from PLAY on it starts with what the readout shows.
TEST_F(Accessibility, TheDeviceShowsNothingBeforePlayAndItsDescriptionNamesEveryKey) {
    TForm1& form1 = Start().Form1();
    QAccessibleInterface* window = Of(&form1);
    QAccessibleInterface* gameA = Of(form1.HotspotNamed("Puls_GameA"));
    for (QAccessibleInterface* iface : {window, gameA}) {
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_FALSE(iface->state().focusable);
    }
    const std::string keys = Says(window, QAccessible::Description);
    for (const char* key :
         {"arrow keys", "CTRL", "A and B", "T is TIME", "R is ACL", "Plus and minus", "menu key",
          "Shift+F10", "F1", "F2", "F3", "F4", "Esc"})
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    test::Pick(Splash(), "(no sound)");
    test::ClickPlay(Splash());
    ASSERT_TRUE(form1.OnScreen());
    for (QAccessibleInterface* iface : {window, gameA}) EXPECT_FALSE(iface->state().invisible);
    EXPECT_EQ(Says(window, QAccessible::Description), "Reset, 12:00 AM. " + keys);
}

TEST_F(Accessibility, EveryFrontPanelSpotIsNamedByItsButtonAndDescribedByItsHint) {
    TForm1& form1 = Start().Form1();
    QAccessibleInterface* window = Of(&form1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Says(window, QAccessible::Name), "Kerno (Brevo) Simulator");
    EXPECT_FALSE(Says(window, QAccessible::Description).empty());
    // Reached from the window, as the technology walks the tree.
    std::vector<QObject*> children;
    for (int i = 0; i < window->childCount(); ++i) children.push_back(window->child(i)->object());

    for (const HotspotSpec& spec : Hotspots()) {
        const std::string name(spec.name);
        Hotspot* spot = form1.HotspotNamed(spec.name);
        ASSERT_NE(spot, nullptr) << name;
        EXPECT_NE(std::find(children.begin(), children.end(), spot), children.end()) << name;
        QAccessibleInterface* iface = Of(spot);
        ASSERT_NE(iface, nullptr) << name;
        if (spec.name == "Sh_screen") continue; // the readout, below
        EXPECT_EQ(Says(iface, QAccessible::Name), SpotName(spec.name)) << name;
        EXPECT_EQ(Says(iface, QAccessible::Description), spec.hint) << name;
        const bool joystick = spec.name == "Sh_Movement";
        EXPECT_EQ(iface->role(), joystick ? QAccessible::Graphic : QAccessible::Button) << name;
        EXPECT_EQ(iface->state().disabled, spec.name == "Sh_Alarm") << name;
        const bool acts = spec.name == "Puls_GameA" || spec.name == "Puls_GameB" ||
                          spec.name == "Puls_Time" || spec.name == "Sh_ACL";
        ASSERT_NE(iface->actionInterface(), nullptr) << name;
        EXPECT_EQ(iface->actionInterface()->actionNames().contains(
                      QAccessibleActionInterface::pressAction()),
                  acts)
            << name;
    }
}

TEST_F(Accessibility, TheReadoutSaysWhatItShowsAndTellsWhenThatChanges) {
    Listening technology;
    TForm1& form1 = Start().Form1();
    Hotspot* screen = form1.HotspotNamed("Sh_screen");
    QAccessibleInterface* readout = Of(screen);
    ASSERT_NE(readout, nullptr);
    ASSERT_NE(readout->textInterface(), nullptr);
    EXPECT_EQ(readout->role(), QAccessible::StaticText);
    EXPECT_FALSE(Says(readout, QAccessible::Description).empty());
    const auto reads = [&](const std::string& text) {
        EXPECT_EQ(Says(readout, QAccessible::Name), text);
        EXPECT_EQ(Says(readout, QAccessible::Value), text);
        EXPECT_EQ(readout->textInterface()
                      ->text(0, readout->textInterface()->characterCount())
                      .toStdString(),
                  text);
    };
    reads("Reset, 12:00 AM");
    ASSERT_TRUE(Listening::On());
    // Nothing is told before PLAY, though the readout changes; at PLAY the window's description
    // gives the reading.
    Core().Puls_TimeMouseDown(MouseButton::Left);
    form1.Settle();
    Core().Puls_TimeMouseUp(MouseButton::Left);
    Core().Sh_ACLMouseDown(MouseButton::Left);
    Core().Sh_ACLMouseUp(MouseButton::Left);
    form1.Settle();
    EXPECT_TRUE(technology.Take().empty());
    test::Pick(Splash(), "(no sound)");
    technology.Take(); // the list's own
    test::ClickPlay(Splash());
    ASSERT_TRUE(form1.OnScreen());
    EXPECT_TRUE(technology.Take().empty());
    using H = Listening::Heard;
    // Said through a notification that is shown anew with each text.
    const auto announced = [&](const std::string& text) {
        QObject* note = form1.findChild<QWidget*>(QStringLiteral("kb_announcement"));
        EXPECT_NE(note, nullptr);
        return std::vector<H>{{note, QAccessible::NameChanged, text},
                              {note, QAccessible::ObjectShow, text}};
    };
    const auto told = [&](const std::string& text) {
        std::vector<H> heard{{screen, QAccessible::NameChanged, text},
                             {screen, QAccessible::TextUpdated, text}};
        for (const H& h : announced(text)) heard.push_back(h);
        return heard;
    };

    // TIME held, then released: the alarm time, then the clock from midnight.
    Hotspot* time = form1.HotspotNamed("Puls_Time");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                      QPointF(time->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(time, &press);
    reads("Alarm 12:00 PM");
    EXPECT_EQ(technology.Take(), told("Alarm 12:00 PM"));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        QPointF(time->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(time, &release);
    Scheduler& timers = P().Timers();
    timers.AdvanceTo(timers.Now() + 1);
    form1.Settle();
    reads("12:00 AM");
    EXPECT_EQ(technology.Take(), told("12:00 AM"));

    // GAME A by the technology's press action: the game starts at a score of 0; play moves the
    // dog but says nothing new of the readout.
    Of(form1.HotspotNamed("Puls_GameA"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form1.Core().InGame);
    reads("Score 0");
    // The press showed the best score, the release started the game.
    std::vector<Listening::Heard> bestThenGame = told("Best score 0");
    for (const Listening::Heard& h : told("Score 0")) bestThenGame.push_back(h);
    EXPECT_EQ(technology.Take(), bestThenGame);
    timers.AdvanceTo(timers.Now() + 8000);
    form1.Settle();
    EXPECT_TRUE(technology.Take().empty());
    Core().Score = 120;
    Core().TrasformaScore(Core().Score);
    form1.Settle();
    EXPECT_EQ(technology.Take(), told("Score 120"));
}

} // namespace
} // namespace kb
