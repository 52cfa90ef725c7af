// The device at a whole zoom: the same picture with every pixel a square, the outline and the
// hotspots grown with it, input handed to the device at 1x, the keys, the store and PLAY.
#include "device/zoom.h"
#include "game/key_codes.h"
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

namespace kb {
namespace {

class Zoom : public test::ProgramTest {
protected:
    // The device on a screen of `area`, as PLAY puts it there.
    TForm1& OnScreen(QSize area, QPoint at = {347, 94}) {
        TForm1& form1 = Start().Form1();
        form1.availableArea = [area] { return QRect(QPoint(), area); };
        form1.ComeOnScreen(at);
        return form1;
    }
};

void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Every pixel of `image` as a square of factor x factor pixels, written out here.
QImage NearestNeighbour(const QImage& image, int factor) {
    QImage scaled(image.width() * factor, image.height() * factor, image.format());
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            scaled.setPixel(x, y, image.pixel(x / factor, y / factor));
    return scaled;
}

QRegion ScaledRegion(const QRegion& region, int factor) {
    QRegion scaled;
    for (const QRect& r : region)
        scaled += QRect(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
    return scaled;
}

TEST_F(Zoom, AtTwoAndThreeTheWindowIsTheOneTimesWindowWithEveryPixelASquare) {
    for (const int factor : {2, 3}) {
        TForm1& form1 = OnScreen({3840, 2160});
        const QImage one = form1.Shot();
        form1.SetZoom(factor);
        EXPECT_EQ(form1.size(), QSize(329 * factor, 580 * factor));
        EXPECT_EQ(form1.Shot(), NearestNeighbour(one, factor)) << factor;
        // What the window paints is that picture too.
        EXPECT_EQ(form1.grab().toImage().convertToFormat(QImage::Format_ARGB32), form1.Shot())
            << factor;
        EXPECT_EQ(form1.mask(), ScaledRegion(form1.Outline(), factor)) << factor;
        for (const HotspotSpec& spec : Hotspots())
            EXPECT_EQ(form1.HotspotNamed(spec.name)->geometry(),
                      QRect(spec.box.x * factor, spec.box.y * factor, spec.box.w * factor,
                            spec.box.h * factor))
                << spec.name << " at " << factor;
        // A change of the screen at the zoom is painted at it.
        Core().Segments["Im_Albero"].Hide();
        form1.Settle();
        form1.SetZoom(1);
        const QImage dark = form1.Shot();
        form1.SetZoom(factor);
        EXPECT_EQ(form1.grab().toImage().convertToFormat(QImage::Format_ARGB32),
                  NearestNeighbour(dark, factor))
            << factor;
    }
}

TEST_F(Zoom, APressOnGameAsPlaceAtTheZoomStartsTheGameAndTheDeviceSeesOneTimesPoints) {
    TForm1& form1 = OnScreen({3840, 2160});
    form1.SetZoom(3);
    // The middle of GAME A's button, where it is shown: the hotspot there takes the press.
    const QPoint middle((175 + 9) * 3 + 1, (446 + 5) * 3 + 1);
    QWidget* target = form1.childAt(middle);
    ASSERT_EQ(target, form1.HotspotNamed("Puls_GameA"));
    const QPoint at = target->mapFrom(&form1, middle);
    Send(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(form1.Core().InGame);
    EXPECT_EQ(form1.Core().GameMode, DeviceMode::GameA);

    // The grabbed point is the 1x pixel under the pointer; the window follows the pointer.
    const QPoint was = form1.pos();
    Send(&form1, QEvent::MouseButtonPress, {122, 182}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form1.Core().DragX, 40);
    EXPECT_EQ(form1.Core().DragY, 60);
    Send(&form1, QEvent::MouseMove, {152, 137}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form1.pos(), was + QPoint(30, -45));
}

TEST_F(Zoom, PlusAndMinusStepWithinWhatFitsKeepTheWindowOnTheScreenAndAreStored) {
    struct Step {
        Qt::Key key;
        int zoom;
        QPoint at;
    };
    // 1920 x 1200 holds the device at 2x, not at 3x. The window keeps its middle while it can.
    const Step steps[] = {
        {Qt::Key_Plus, 2, {631, 20}},   {Qt::Key_Equal, 2, {631, 20}},
        {Qt::Key_Minus, 1, {795, 310}}, {Qt::Key_Minus, 1, {795, 310}},
        {Qt::Key_Equal, 2, {631, 20}},
    };
    TForm1& form1 = OnScreen({1920, 1200}, {795, 310});
    for (const Step& s : steps) {
        QTest::keyClick(&form1, s.key);
        EXPECT_EQ(form1.Zoom(), s.zoom) << s.key;
        EXPECT_EQ(form1.pos(), s.at) << s.key;
        EXPECT_EQ(Stored(setting::Zoom, 1), s.zoom) << s.key;
    }
    // Near the screen's corner the larger window is pulled back onto it.
    form1.SetZoom(1);
    form1.move(1500, 600);
    QTest::keyClick(&form1, Qt::Key_Plus);
    EXPECT_EQ(form1.pos(), QPoint(1920 - 658, 1200 - 1160));
    // A held key steps once, CTRL held or not; the hammer strikes as ever.
    form1.availableArea = [] { return QRect(0, 0, 3840, 2160); };
    form1.SetZoom(1);
    QTest::keyPress(&form1, Qt::Key_Control);
    EXPECT_TRUE(form1.Keys().Held(vk::Control));
    QTest::keyPress(&form1, Qt::Key_Plus, Qt::ControlModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(&form1, &repeat);
    EXPECT_EQ(form1.Zoom(), 2);
    EXPECT_TRUE(form1.Keys().Held(vk::Control));
}

TEST_F(Zoom, PlayShowsTheStoredZoomOrTheLargestThatFits) {
    struct Case {
        int stored;
        QSize screen;
        int shown;
    };
    const Case cases[] = {
        {3, {3840, 2160}, 3}, {4, {1920, 1200}, 2}, {2, {1024, 768}, 1},
        {0, {3840, 2160}, 1}, {9, {3840, 2160}, 1},
    };
    for (const Case& c : cases) {
        Store(setting::Zoom, c.stored);
        screen = c.screen;
        TForm1& form1 = Start().Form1();
        form1.availableArea = [&c] { return QRect(QPoint(), c.screen); };
        test::Pick(Splash(), TSplashForm::kNoSound);
        test::ClickPlay(Splash());
        EXPECT_EQ(form1.Zoom(), c.shown) << c.stored;
        // Centred at that size, as at 1x; what was stored stays for a larger screen.
        EXPECT_EQ(form1.pos(), QPoint((c.screen.width() - 329 * c.shown) / 2,
                                      (c.screen.height() - 580 * c.shown) / 2))
            << c.stored;
        EXPECT_EQ(form1.mask(), ScaledRegion(form1.Outline(), c.shown)) << c.stored;
        EXPECT_EQ(Stored(setting::Zoom), c.stored);
    }
}

} // namespace
} // namespace kb
