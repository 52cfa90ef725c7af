/*
 * Checks the about box through the running program: its window settings, its life from hidden to
 * shown and back, where its labels stand, how the framed banner is drawn, and that keys pressed in
 * it leave the device alone. Each test calls Start before it asks for a form, then reads the
 * widgets' properties or, for the banner, the pixels of a grabbed picture. The labels with fixed
 * rectangles are driven from one table; the hobby caption, whose width depends on the font, has a
 * test of its own.
 */
#include "app/about_form.h"
#include "app/asset_pictures.h"
#include "label_checks.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <string>

namespace kb {
namespace {

using test::CountOf;
using test::LabelCase;
using test::ProgramTest;

const QColor kWhite(255, 255, 255);
const QColor kSilver(0xC0, 0xC0, 0xC0);

using AboutBox = ProgramTest;

TEST_F(AboutBox, IsAFixedBlackDialogWithACloseButton) {
    Start();
    TAboutForm& a = About();
    EXPECT_EQ(a.windowTitle(), QStringLiteral("About the author..."));
    EXPECT_EQ(a.size(), QSize(275, 224));
    // A minimum and a maximum equal to the size are what keep the user from resizing the dialog.
    EXPECT_EQ(a.minimumSize(), QSize(275, 224));
    EXPECT_EQ(a.maximumSize(), QSize(275, 224));
    const Qt::WindowFlags flags = a.windowFlags();
    // The window type is compared as a whole under the mask, because Qt's types share bits:
    // testFlag(Qt::Dialog) would also hold for a Qt::Tool window.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(a.autoFillBackground());
    EXPECT_EQ(a.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_FALSE(a.testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(AboutBox, IsCreatedHiddenAndOpensAtTheScreensCorner) {
    screen = QSize(1280, 1024);
    Start();
    EXPECT_FALSE(About().isVisible());
    About().show();
    EXPECT_EQ(About().pos(), QPoint(0, 0));
    EXPECT_EQ(About().frameGeometry().topLeft(), QPoint(0, 0));
}

// Hidden until the menu opens it, it costs the start nothing: it is built at its first showing.
TEST_F(AboutBox, IsBuiltWhenTheMenuFirstOpensIt) {
    Start();
    // Asked before this test first calls About(): other tests get the form from About() without
    // using the menu, so calling it here could itself do the building.
    EXPECT_FALSE(P().AboutFormBuilt());
    Splash().PM_1About->trigger();
    ASSERT_TRUE(P().AboutFormBuilt());
    EXPECT_TRUE(About().isVisible());
}

TEST_F(AboutBox, ClosingOnlyHidesItAndItComesBackAnyNumberOfTimes) {
    Start();
    // A QPointer turns null when its object is destroyed, so the check in the loop tells a hidden
    // box from a deleted one.
    QPointer<TAboutForm> box = &About();
    // A second window stays open, so that the check after the loop can see whether closing the box
    // took it down too.
    Form1().show();
    for (int i = 0; i < 3; ++i) {
        About().show();
        EXPECT_TRUE(About().isVisible());
        EXPECT_TRUE(About().close());
        QCoreApplication::processEvents();
        EXPECT_FALSE(About().isVisible());
        ASSERT_FALSE(box.isNull());
    }
    // Closing the box is not the end of the run.
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_EQ(CountOf(soundCalls, "Close"), 0);
}

// The value labels have different widths but end at the same x: 152 + 109, 160 + 101, 136 + 125
// and 168 + 93 all give 261. A change to one number of such a pair needs the opposite change to
// the other.
const LabelCase kAboutLabels[] = {
    {"La_Name1", {13, 104, 67, 14}, "My real name:", 11, false, false, kSilver, Qt::AlignLeft},
    {"La_Place1", {13, 128, 81, 14}, "My birthplace:", 11, false, false, kSilver, Qt::AlignLeft},
    {"La_Date1", {13, 152, 89, 14}, "My birth date:", 11, false, false, kSilver, Qt::AlignLeft},
    {"La_Occupation1",
     {13, 176, 120, 14},
     "My current occupation:",
     11,
     false,
     false,
     kSilver,
     Qt::AlignLeft},
    {"La_Name2", {152, 104, 109, 14}, nullptr, 11, true, false, kWhite, Qt::AlignRight},
    {"La_Place2", {160, 128, 101, 14}, nullptr, 11, true, false, kWhite, Qt::AlignRight},
    {"La_Date2", {160, 152, 101, 14}, nullptr, 11, true, false, kWhite, Qt::AlignRight},
    {"La_Occupation2", {136, 176, 125, 14}, nullptr, 11, true, false, kWhite, Qt::AlignRight},
    {"La_Hobby2", {168, 200, 93, 14}, nullptr, 11, true, false, kWhite, Qt::AlignRight},
};

class AboutLabel : public ProgramTest, public ::testing::WithParamInterface<LabelCase> {};

// The label is looked up by object name, so renaming a widget breaks its case here even if it
// looks the same.
TEST_P(AboutLabel, HasItsPlaceFontColourAndText) {
    Start();
    test::ExpectLabelLooks(About().findChild<QLabel*>(QString::fromLatin1(GetParam().name)),
                           GetParam());
}

// The label's name becomes the end of the test's name, so the names in the table must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Labels, AboutLabel, ::testing::ValuesIn(kAboutLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBox, TheHobbyCaptionTakesTheWidthOfItsText) {
    Start();
    const QLabel* hobby = About().La_Hobby1;
    EXPECT_EQ(hobby->text(), QStringLiteral("My hobby:"));
    EXPECT_EQ(hobby->pos(), QPoint(13, 200));
    EXPECT_EQ(hobby->height(), 14);
    EXPECT_EQ(hobby->palette().color(QPalette::WindowText), kSilver);
    EXPECT_FALSE(hobby->font().bold());
    // The advance may be a fraction while a width is whole, hence the allowance of two pixels: an
    // advance of 50.4 accepts a width of 51 or 52.
    const double text = QFontMetricsF(hobby->font()).horizontalAdvance(hobby->text());
    EXPECT_GE(hobby->width(), text);
    EXPECT_LE(hobby->width(), text + 2);
}

TEST_F(AboutBox, TheValuesShareOneRightEdgeAndTheRowsLie24PixelsApart) {
    Start();
    const QLabel* captions[] = {About().La_Name1, About().La_Place1, About().La_Date1,
                                About().La_Occupation1, About().La_Hobby1};
    const QLabel* values[] = {About().La_Name2, About().La_Place2, About().La_Date2,
                              About().La_Occupation2, About().La_Hobby2};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(captions[row]->x(), 13);
        EXPECT_EQ(captions[row]->y(), 104 + 24 * row);
        EXPECT_EQ(values[row]->y(), 104 + 24 * row);
        // QRect::right() is the last column inside the rectangle, left + width - 1, so one is
        // added to get the edge: 152 + 109 - 1 + 1 = 261.
        EXPECT_EQ(values[row]->geometry().right() + 1, 261);
        // A caption and its value never overlap.
        const double captionText =
            QFontMetricsF(captions[row]->font()).horizontalAdvance(captions[row]->text());
        const double valueText =
            QFontMetricsF(values[row]->font()).horizontalAdvance(values[row]->text());
        // Compares the drawn texts, not the label rectangles: a caption's text starts at 13 and
        // runs right, a value's ends at 261 and runs left.
        EXPECT_LT(13 + captionText, 261 - valueText);
    }
}

TEST_F(AboutBox, TheBannerSitsInItsRaisedFrame) {
    Start();
    const QLabel* banner = About().Im_Foto;
    EXPECT_EQ(banner->geometry(), QRect(9, 9, 252, 84));
    ASSERT_FALSE(banner->pixmap().isNull());
    EXPECT_EQ(banner->pixmap().size(), QSize(252, 84));
    // The frame is four pixels wider than the banner: it covers columns 9 to 264, the banner only
    // 9 to 260. The pixel checks below rest on these edges, with the last row at 9 + 84 - 1 = 92.
    EXPECT_EQ(About().Bevel_Foto->geometry(), QRect(9, 9, 256, 84));
    // Later controls are drawn over earlier ones: the frame is the topmost.
    const QObjectList children = About().children();
    EXPECT_GT(children.indexOf(About().Bevel_Foto), children.indexOf(About().Im_Foto));
    EXPECT_GT(children.indexOf(About().Im_Foto), children.indexOf(About().La_Hobby1));
    EXPECT_GT(children.indexOf(About().La_Name2), children.indexOf(About().Im_Foto));

    const QImage shot = About().grab().toImage();
    const QImage picture = LoadJpegAsset(QStringLiteral(":/device/Im_Foto.jpg"));
    ASSERT_FALSE(picture.isNull());
    // Light along the top and left edges, shadow along the bottom and right.
    EXPECT_EQ(shot.pixelColor(9, 9), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(100, 9), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(9, 50), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(264, 50), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(shot.pixelColor(100, 92), QColor(0x80, 0x80, 0x80));
    // Inside the frame the banner shows as it is, and beside it the window is black.
    for (const QPoint& p : {QPoint(1, 1), QPoint(126, 42), QPoint(250, 82)})
        EXPECT_EQ(shot.pixelColor(p + QPoint(9, 9)), picture.pixelColor(p))
            << p.x() << "," << p.y();
    // Column 262 lies past the banner's last column, 260, and before the frame's shadow at 264.
    EXPECT_EQ(shot.pixelColor(262, 50), QColor(Qt::black));
}

TEST_F(AboutBox, KeysPressedInItNeverReachTheDevice) {
    Start();
    test::Activate(Form1());
    // The box must really become active, or the key presses below would prove nothing; hence
    // ASSERT here.
    ASSERT_TRUE(test::Activate(About()));
    // The position is noted before the keys, as the test compares against it and not against a
    // fixed start value.
    int kernoPos = Form1().Core().KernoPos;
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Control, Qt::Key_F1, Qt::Key_F2,
                              Qt::Key_F3, Qt::Key_F4, Qt::Key_Escape})
        QTest::keyClick(&About(), key);
    EXPECT_EQ(Form1().Core().KernoPos, kernoPos);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Form1().isVisible());
    // Escape is among the keys sent, so this also shows that Escape does not close the box.
    EXPECT_TRUE(About().isVisible());
}

} // namespace
} // namespace kb
