// The launcher's controls: labels, links, PLAY, the sound list, the picture.
#include "app/design_faces.h"
#include "app/links.h"
#include "label_checks.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace kb {
namespace {

using test::LabelCase;
using test::ProgramTest;

using LauncherWindow = ProgramTest;

// --- the controls --------------------------------------------------------------------------------

const QColor kWhite(255, 255, 255);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kAqua(0x00, 0xFF, 0xFF);

// Each rectangle is x, y, width and height in the launcher's own pixels. La_Email's 24, 306, 222,
// 15 is also the area TheLinksLookClickable scans, so the two have to change together. La_Version
// and La_Released hold nullptr for the text; OurTextsSayWhatTheirLinesAreFor checks parts of their
// wording.
const LabelCase kLauncherLabels[] = {
    {"La_Title",
     {10, 16, 249, 15},
     "Kerno - Brevo (Ludora) Simulator",
     12,
     true,
     false,
     kWhite,
     Qt::AlignHCenter},
    {"La_Version", {87, 32, 96, 15}, nullptr, 12, true, false, kWhite, Qt::AlignHCenter},
    {"La_Released", {6, 52, 257, 14}, nullptr, 11, false, false, kWhite, Qt::AlignHCenter},
    {"La_Email",
     {24, 306, 222, 15},
     "mailto:kerno@orvane.example",
     12,
     false,
     true,
     kAqua,
     Qt::AlignHCenter},
    {"La_Http",
     {36, 284, 198, 15},
     "https://www.orvane.example/kerno",
     12,
     false,
     true,
     kAqua,
     Qt::AlignHCenter},
    {"La_Dedicated", {10, 246, 249, 14}, nullptr, 11, false, false, kSilver, Qt::AlignHCenter},
    {"La_Inventor", {30, 262, 209, 14}, nullptr, 11, false, false, kSilver, Qt::AlignHCenter},
    {"La_Sound", {32, 333, 100, 14}, "Select sound mode:", 11, false, false, kWhite, Qt::AlignLeft},
};

class LauncherLabel : public ProgramTest, public ::testing::WithParamInterface<LabelCase> {};

// The label is looked up by object name, not through its member, so a label whose objectName
// differs from the row's name comes back as null.
TEST_P(LauncherLabel, HasItsPlaceFontColourAndText) {
    Start();
    test::ExpectLabelLooks(Splash().findChild<QLabel*>(QString::fromLatin1(GetParam().name)),
                           GetParam());
}

// The row's name becomes the test's name, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Labels, LauncherLabel, ::testing::ValuesIn(kLauncherLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherWindow, OurTextsSayWhatTheirLinesAreFor) {
    Start();
    const QString version = Splash().La_Version->text();
    EXPECT_TRUE(version.startsWith(QStringLiteral("Version "))) << version.toStdString();
    EXPECT_TRUE(version.endsWith(QStringLiteral(" 1.01"))) << version.toStdString();
    // "Version 1.01" has 12 characters and would pass both checks above, one space serving as the
    // end of the first part and the start of the second. More than 13 characters means at least
    // one stands between them.
    EXPECT_GT(version.size(), QStringLiteral("Version  1.01").size()) << "no series designation";
    EXPECT_TRUE(Splash().La_Released->text().startsWith(QStringLiteral("Released by ")));
    // fromLatin1 gets a bare pointer here and reads up to the terminating null, so the link
    // constants must end in one.
    EXPECT_EQ(Splash().La_Email->text(), QString::fromLatin1(links::EmailLink.data()));
    EXPECT_EQ(Splash().La_Http->text(), QString::fromLatin1(links::WebLink.data()));
}

TEST_F(LauncherWindow, TheLinksLookClickable) {
    Start();
    for (QLabel* link : {Splash().La_Email, Splash().La_Http})
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor)
            << link->objectName().toStdString();
    // Drawn in aqua on the black window.
    const QImage shot = Splash().grab().toImage();
    // One pixel of exactly this colour is enough, as smoothed glyph edges blend with the black
    // behind them.
    bool aqua = false;
    for (int x = 24; x < 24 + 222; ++x)
        for (int y = 306; y < 306 + 15; ++y) aqua = aqua || shot.pixelColor(x, y) == kAqua;
    EXPECT_TRUE(aqua);
}

TEST_F(LauncherWindow, PlayIsABoldHandCursorButtonOutOfTheTabOrder) {
    Start();
    const QPushButton* play = Splash().Puls_Play;
    EXPECT_EQ(play->text(), QStringLiteral("- PLAY -"));
    EXPECT_EQ(play->geometry(), QRect(102, 368, 65, 25));
    EXPECT_EQ(play->font().family(), ControlFamily());
    EXPECT_EQ(play->font().pixelSize(), 11);
    EXPECT_TRUE(play->font().bold());
    EXPECT_EQ(play->cursor().shape(), Qt::PointingHandCursor);
    // TabFocus is a single bit of the policy: NoFocus and ClickFocus pass, StrongFocus does not.
    EXPECT_FALSE(play->focusPolicy() & Qt::TabFocus);
    // The bold caption has to fit the 65 pixels of the button in whatever font was found.
    EXPECT_LE(QFontMetrics(play->font()).horizontalAdvance(play->text()), play->width());
}

TEST_F(LauncherWindow, TheSoundListOffersThreeEntriesToPickFrom) {
    Start();
    const QComboBox* list = Splash().CB_Sound;
    EXPECT_EQ(list->geometry(), QRect(139, 330, 97, 21));
    EXPECT_FALSE(list->isEditable());
    // The order is part of the stored format: PLAY stores 0, 1 or 2 for these entries, so swapping
    // two would change what an existing setting means.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Windows MM"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("DirectSound"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("(no sound)"));
    EXPECT_EQ(list->font().family(), TextFamily());
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(list->palette().color(QPalette::ButtonText), QColor(Qt::black));
    EXPECT_FALSE(list->focusPolicy() & Qt::TabFocus);
    // Each entry must be narrower than 97 - 20 = 77 pixels, which keeps the rest of the box clear
    // of text.
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LT(metrics.horizontalAdvance(list->itemText(i)), list->width() - 20);
}

TEST_F(LauncherWindow, ThePictureOfTheDeviceFillsItsBoxWhenThereIsOne) {
    Start();
    const QLabel* picture = Splash().Im_Piccina;
    EXPECT_EQ(picture->geometry(), QRect(19, 75, 230, 164));
    // The picture is an asset of its own; without it the box is simply empty.
    const bool asset = QFile::exists(QStringLiteral(":/launcher/Im_Piccina.jpg"));
    EXPECT_EQ(picture->pixmap().isNull(), !asset);
}

} // namespace
} // namespace kb
