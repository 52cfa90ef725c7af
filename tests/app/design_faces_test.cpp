#include "app/design_faces.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <ostream>

namespace kb {
namespace {

// A face of the forms: the designed family and how its texts are drawn.
struct Face {
    const char* designed;
    QString (*standIn)();
    int pixelSize;
    bool bold;
    bool underline;
};

void PrintTo(const Face& f, std::ostream* os) {
    *os << f.designed << ' ' << f.pixelSize << (f.bold ? " bold" : "")
        << (f.underline ? " underlined" : "");
}

QFont FontOf(const QString& family, const Face& f) {
    QFont font(family);
    font.setPixelSize(f.pixelSize);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    return font;
}

// Every letter the forms show, drawn as a label draws it.
QImage Drawn(const QFont& font) {
    QImage image(420, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Kerno - Brevo (Ludora) Simulator 0123456789 @.:/-\"\xe9 ABCDEFGHIJK"
                              "LMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
    return image;
}

class DesignFace : public ::testing::TestWithParam<Face> {};

// The faces of the launcher, the About box and the device's window, each size and weight.
INSTANTIATE_TEST_SUITE_P(OfTheForms, DesignFace,
                         ::testing::Values(Face{"Arial", TextFamily, 11, false, false},
                                           Face{"Arial", TextFamily, 11, true, false},
                                           Face{"Arial", TextFamily, 12, true, false},
                                           Face{"Arial", TextFamily, 12, false, true},
                                           Face{"MS Sans Serif", ControlFamily, 11, false, false},
                                           Face{"MS Sans Serif", ControlFamily, 11, true, false}));

TEST_P(DesignFace, DrawsTheSamePixelsAsTheDesignedName) {
    const Face& f = GetParam();
    const QFont designed = FontOf(QString::fromLatin1(f.designed), f);
    const QFont standIn = FontOf(f.standIn(), f);
    EXPECT_EQ(QFontInfo(standIn).family(), QFontInfo(designed).family());
    EXPECT_EQ(QFontInfo(standIn).styleName(), QFontInfo(designed).styleName());
    EXPECT_EQ(Drawn(standIn), Drawn(designed));
}

// What makes it quick: the family asked for is the one found, with no substitution.
TEST_P(DesignFace, IsFoundByItsOwnNameWhereTheDesignedOneIsNot) {
    const Face& f = GetParam();
    const QFont standIn = FontOf(f.standIn(), f);
    if (QFontInfo(FontOf(QString::fromLatin1(f.designed), f)).exactMatch())
        GTEST_SKIP() << f.designed << " itself is installed";
    EXPECT_NE(f.standIn(), QString::fromLatin1(f.designed))
        << "no stand-in is installed for " << f.designed;
    EXPECT_TRUE(QFontInfo(standIn).exactMatch());
}

} // namespace
} // namespace kb
