// The device at every zoom: at a whole factor the same picture with every pixel a square, between
// them the sharp picture; the outline and the hotspots grown with it, input handed to the device
// at 1x, the keys, the full screen, the store and PLAY.
#include "device/zoom.h"
#include "game/key_codes.h"
#include "label_checks.h"
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kb {
namespace {

class Zoom : public test::ProgramTest {
protected:
    // The device on a screen of `area`, as PLAY puts it there.
    TForm1& OnScreen(QSize area, QPoint at = {347, 94}) {
        TForm1& form1 = Start().Form1();
        form1.availableArea = [area] { return QRect(QPoint(), area); };
        form1.screenArea = form1.availableArea;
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

// A left click at `at` in the window, to whatever control is shown there.
void Click(TForm1& form1, QPoint at) {
    QWidget* target = form1.childAt(at);
    if (!target) target = &form1;
    const QPoint local = target->mapFrom(&form1, at);
    Send(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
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

QImage Painted(TForm1& form1) {
    return form1.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// `picture` resized by ImageMagick, with `options` before the size.
QImage Resized(const QImage& picture, const QStringList& options, QSize size) {
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.png"));
    const QString out = folder.filePath(QStringLiteral("out.png"));
    picture.save(in);
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  QStringList{in} + options +
                      QStringList{QStringLiteral("-resize"),
                                  QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                                  out});
    convert.waitForFinished();
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of a colour channel between the two pictures, where both are opaque
// (ImageMagick blends the outside's transparency into the outline's edge, which the window
// cuts sharp).
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAlpha(p) != 255 || qAlpha(q) != 255) continue;
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST_F(Zoom, AtWholeFactorsTheWindowIsTheOneTimesWindowWithEveryPixelASquare) {
    for (const int factor : {2, 3, 4}) {
        TForm1& form1 = OnScreen({3840, 2400});
        const QImage one = form1.Shot();
        form1.SetZoom(factor);
        EXPECT_EQ(form1.size(), QSize(329 * factor, 580 * factor));
        EXPECT_EQ(form1.Shot(), NearestNeighbour(one, factor)) << factor;
        // What the window paints is that picture too.
        EXPECT_EQ(Painted(form1), form1.Shot()) << factor;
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
        EXPECT_EQ(Painted(form1), NearestNeighbour(dark, factor)) << factor;
    }
}

// ImageMagick's picture of the same method (point-resized to the whole multiple above, then
// reduced by its triangle filter) differs from the window's by rounding alone: at most 2 levels
// of 255 in any channel. The plain bilinear picture of the 1x one, blurred across every edge of
// the art, is far from it: the comparison can fail.
TEST_F(Zoom, BetweenTheWholeFactorsThePictureIsTheSharpOne) {
    constexpr int kTolerance = 2;
    struct Case {
        double factor;
        int multiple;
        QSize size;
    };
    for (const Case c : {Case{1.5, 2, {494, 870}}, Case{2.75, 3, {905, 1595}}}) {
        TForm1& form1 = OnScreen({3840, 2400});
        const QImage one = form1.Shot();
        form1.SetZoom(c.factor);
        EXPECT_EQ(form1.size(), c.size);
        const QImage shot = form1.Shot();
        ASSERT_EQ(shot.size(), c.size);
        const QImage sharp =
            Resized(one,
                    {QStringLiteral("-filter"), QStringLiteral("point"), QStringLiteral("-resize"),
                     QStringLiteral("%1%").arg(c.multiple * 100), QStringLiteral("-filter"),
                     QStringLiteral("triangle")},
                    c.size);
        const QImage bilinear =
            Resized(one, {QStringLiteral("-filter"), QStringLiteral("triangle")}, c.size);
        ASSERT_EQ(sharp.size(), c.size);
        EXPECT_LE(LargestDifference(shot, sharp), kTolerance) << c.factor;
        EXPECT_GT(LargestDifference(shot, bilinear), 10 * kTolerance) << c.factor;
        // The window paints it, and the pixels outside the outline are outside the mask.
        EXPECT_EQ(Painted(form1), shot) << c.factor;
        for (const QRect& r : QRegion(form1.rect()) - form1.mask())
            EXPECT_EQ(qAlpha(shot.pixel(r.topLeft())), 0) << c.factor;
        // A change redraws only what it reaches, and that is what a whole new picture shows.
        Core().Segments["Im_Albero"].Hide();
        Core().Segments["Im_NumPos2"].Hide();
        form1.Settle();
        const QImage changed = Painted(form1);
        form1.SetZoom(1);
        form1.SetZoom(c.factor);
        EXPECT_EQ(changed, form1.Shot()) << c.factor;
        EXPECT_NE(changed, shot) << c.factor;
        // A change made before the picture at a new size is first drawn is in it too.
        form1.SetZoom(1);
        form1.SetZoom(c.factor);
        Core().Segments["Im_Albero"].Show();
        Core().Segments["Im_NumPos2"].Show();
        form1.Settle();
        EXPECT_EQ(form1.Shot(), shot) << c.factor;
    }
}

TEST_F(Zoom, AtEveryZoomAPressReachesTheDevicePointItIsShownAt) {
    struct Case {
        double factor;
        QPoint at;
        int dragX, dragY;
    };
    // The picture's own pixels: DragX and DragY are where the press grabbed it, at 1x.
    const Case cases[] = {
        {1.5, {0, 0}, 0, 0},         {1.5, {2, 2}, 1, 1},           {1.5, {61, 90}, 40, 60},
        {1.5, {493, 869}, 328, 579}, {1.5, {150, 30}, 100, 20},     {2.75, {3, 3}, 1, 1},
        {2.75, {110, 165}, 40, 60},  {2.75, {904, 1594}, 328, 579}, {2.75, {2, 2}, 0, 0},
        {3, {122, 182}, 40, 60},     {0.5, {20, 30}, 40, 61},
    };
    for (const Case& c : cases) {
        TForm1& form1 = OnScreen({3840, 2400});
        form1.SetZoom(c.factor);
        ASSERT_EQ(form1.childAt(c.at), nullptr) << c.factor << " " << c.at.x() << "," << c.at.y();
        Send(&form1, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(form1.Core().DragX, c.dragX) << c.factor << " " << c.at.x();
        EXPECT_EQ(form1.Core().DragY, c.dragY) << c.factor << " " << c.at.y();
        Send(&form1, QEvent::MouseButtonRelease, c.at, Qt::LeftButton, Qt::NoButton);
    }
    // The middle of GAME A's button, where it is shown, starts the game at every size.
    for (const double factor : {0.75, 1.25, 1.5, 1.75, 2.75, 3.0}) {
        TForm1& form1 = OnScreen({3840, 2400});
        form1.SetZoom(factor);
        const QPoint middle(static_cast<int>((175 + 9.5) * factor),
                            static_cast<int>((446 + 5.5) * factor));
        ASSERT_EQ(form1.childAt(middle), form1.HotspotNamed("Puls_GameA")) << factor;
        Click(form1, middle);
        EXPECT_TRUE(form1.Core().InGame) << factor;
        EXPECT_EQ(form1.Core().GameMode, DeviceMode::GameA) << factor;
        // The mask and the hotspots are the window pixels that belong to their 1x boxes.
        for (const HotspotSpec& spec : Hotspots()) {
            const Rect box = zoom::Scaled(spec.box, factor);
            EXPECT_EQ(form1.HotspotNamed(spec.name)->geometry(), QRect(box.x, box.y, box.w, box.h))
                << spec.name << " at " << factor;
        }
    }
}

TEST_F(Zoom, TheDragMovesTheWindowByThePointersTravel) {
    TForm1& form1 = OnScreen({3840, 2400});
    form1.SetZoom(2.75);
    const QPoint was = form1.pos();
    Send(&form1, QEvent::MouseButtonPress, {110, 165}, Qt::LeftButton, Qt::LeftButton);
    Send(&form1, QEvent::MouseMove, {140, 120}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form1.pos(), was + QPoint(30, -45));
}

TEST_F(Zoom, PlusAndMinusStepByQuartersWithinWhatFitsKeepTheMiddleAndAreStored) {
    struct Step {
        Qt::Key key;
        double zoom;
        QPoint at;
        int stored;
    };
    // 1920 x 1080 holds the device at 1.75x (576 x 1015), not at 2x. The window keeps its middle,
    // 959.5, 540 (rounded to whole pixels, each step from the kept middle, not from the last
    // rounding); where it cannot grow, nothing moves.
    const Step steps[] = {
        {Qt::Key_Plus, 1.25, {754, 178}, 125}, {Qt::Key_Equal, 1.5, {713, 105}, 150},
        {Qt::Key_Plus, 1.75, {672, 33}, 175},  {Qt::Key_Plus, 1.75, {672, 33}, 175},
        {Qt::Key_Minus, 1.5, {713, 105}, 150}, {Qt::Key_Minus, 1.25, {754, 178}, 125},
        {Qt::Key_Minus, 1, {795, 250}, 1},     {Qt::Key_Minus, 0.75, {836, 323}, 75},
        {Qt::Key_Minus, 0.5, {877, 395}, 50},  {Qt::Key_Minus, 0.5, {877, 395}, 50},
    };
    TForm1& form1 = OnScreen({1920, 1080}, {795, 250});
    for (const Step& s : steps) {
        QTest::keyClick(&form1, s.key);
        EXPECT_EQ(form1.Zoom(), s.zoom) << s.zoom;
        EXPECT_EQ(form1.pos(), s.at) << s.zoom;
        EXPECT_EQ(Stored(setting::Zoom, 1), s.stored) << s.zoom;
        EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(form1.geometry())) << s.zoom;
    }
    // Near the screen's corner the larger window is pulled back onto it.
    form1.SetZoom(1);
    form1.move(1700, 600);
    QTest::keyClick(&form1, Qt::Key_Plus);
    EXPECT_EQ(form1.pos(), QPoint(1920 - 411, 1080 - 725));
    // A held key steps once, CTRL held or not; the hammer strikes as ever.
    form1.SetZoom(1);
    QTest::keyPress(&form1, Qt::Key_Control);
    EXPECT_TRUE(form1.Keys().Held(vk::Control));
    QTest::keyPress(&form1, Qt::Key_Plus, Qt::ControlModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(&form1, &repeat);
    EXPECT_EQ(form1.Zoom(), 1.25);
    EXPECT_TRUE(form1.Keys().Held(vk::Control));
}

TEST_F(Zoom, FullScreenShowsTheLargestDeviceThatFitsOnBlackAndF11LeavesIt) {
    TForm1& form1 = OnScreen({1920, 1080}, {795, 250});
    form1.SetZoom(1.5);
    const QPoint was = form1.pos();
    const QRegion mask = form1.mask();
    QTest::keyClick(&form1, Qt::Key_F11);
    ASSERT_TRUE(form1.FullScreen());
    // 1080 / 580 = 1.862: 1.86x is 612 x 1079, in the middle of the screen.
    EXPECT_EQ(form1.Zoom(), 1.86);
    EXPECT_EQ(form1.size(), QSize(1920, 1080));
    EXPECT_TRUE(form1.mask().isEmpty());
    const QImage painted = Painted(form1);
    EXPECT_EQ(painted.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(painted.pixel(1919, 1079), qRgb(0, 0, 0));
    EXPECT_EQ(painted.copy(654, 0, 612, 1079), form1.Shot()
                                                   .convertToFormat(QImage::Format_RGB32)
                                                   .convertToFormat(QImage::Format_ARGB32)
                                                   .copy(0, 0, 612, 1079))
        << "the device in the middle";
    // The keys do not change its size, the drag does not move it; TIME at its place works.
    QTest::keyClick(&form1, Qt::Key_Plus);
    EXPECT_EQ(form1.Zoom(), 1.86);
    Send(&form1, QEvent::MouseButtonPress, {700, 100}, Qt::LeftButton, Qt::LeftButton);
    Send(&form1, QEvent::MouseMove, {900, 300}, Qt::NoButton, Qt::LeftButton);
    Send(&form1, QEvent::MouseButtonRelease, {900, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form1.pos(), QPoint(0, 0));
    const Rect time = zoom::Scaled(form1.HotspotNamed("Puls_Time")->Spec().box, 1.86);
    const QPoint timeAt(654 + time.x + time.w / 2, time.y + time.h / 2);
    QWidget* spot = form1.childAt(timeAt);
    ASSERT_EQ(spot, form1.HotspotNamed("Puls_Time"));
    // A press on TIME shows the alarm's time.
    Send(spot, QEvent::MouseButtonPress, spot->mapFrom(&form1, timeAt), Qt::LeftButton,
         Qt::LeftButton);
    EXPECT_TRUE(Core().Segments["Im_Bimo1"].Visible());
    Send(spot, QEvent::MouseButtonRelease, spot->mapFrom(&form1, timeAt), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_EQ(Stored(setting::Zoom), 150);
    // F11 again: the window as it was.
    QTest::keyClick(&form1, Qt::Key_F11);
    EXPECT_FALSE(form1.FullScreen());
    EXPECT_EQ(form1.Zoom(), 1.5);
    EXPECT_EQ(form1.size(), QSize(494, 870));
    EXPECT_EQ(form1.pos(), was);
    EXPECT_EQ(form1.mask(), mask);
    // Esc ends the program there as anywhere.
    QTest::keyClick(&form1, Qt::Key_F11);
    test::Activate(form1);
    ASSERT_TRUE(test::Activate(form1));
    QTest::keyClick(&form1, Qt::Key_Escape);
    EXPECT_FALSE(form1.isVisible());
}

TEST_F(Zoom, PlayShowsTheStoredZoomOrTheLargestThatFits) {
    struct Case {
        int stored;
        QSize screen;
        double shown;
    };
    const Case cases[] = {
        {3, {3840, 2160}, 3},
        {4, {1920, 1200}, 2},
        {2, {1024, 768}, 1.25},
        {175, {1920, 1080}, 1.75},
        {275, {3840, 2160}, 2.75},
        {50, {3840, 2160}, 0.5},
        {0, {3840, 2160}, 1},
        {9, {3840, 2160}, 1},
        // A screen too small for 1x shows it as before there were smaller sizes.
        {1, {800, 560}, 1},
        {75, {800, 560}, 0.75},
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
        const zoom::Size size = zoom::Shown(c.shown);
        // (On a screen as short as the smallest of the time, the device's top stays at its top.)
        const int top = c.screen.height() > 600 ? (c.screen.height() - size.height) / 2 : 0;
        EXPECT_EQ(form1.pos(), QPoint((c.screen.width() - size.width) / 2, top)) << c.stored;
        EXPECT_EQ(form1.size(), QSize(size.width, size.height)) << c.stored;
        EXPECT_EQ(Stored(setting::Zoom), c.stored);
    }
}

} // namespace
} // namespace kb
