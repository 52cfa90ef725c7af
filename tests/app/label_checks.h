#pragma once

#include "app/design_faces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <cmath>

namespace kb::test {

// How a label of a form is meant to look.
struct LabelCase {
    const char* name;
    QRect box;        // as designed
    const char* text; // nullptr where the wording is ours to choose
    int pixelSize;
    bool bold;
    bool underline;
    QColor colour;
    Qt::Alignment alignment;
};

inline void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

// The label sits in its designed box, or, where our font draws the text wider than the box, in a
// box just wide enough, widened about the edge or centre its alignment holds. Either way the
// whole text shows: nothing is clipped.
inline void ExpectLabelLooks(const QLabel* label, const LabelCase& c) {
    ASSERT_NE(label, nullptr) << c.name;
    if (c.text) {
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    }
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(label->font().family(), TextFamily());
    EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
    EXPECT_EQ(label->font().bold(), c.bold);
    EXPECT_EQ(label->font().underline(), c.underline);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
    EXPECT_TRUE(label->alignment().testFlag(Qt::AlignTop));

    const double text = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    EXPECT_LE(text, label->width()) << "the text is clipped";
    EXPECT_LE(QFontMetrics(label->font()).height(), label->height()) << "the text is clipped";
    EXPECT_EQ(label->y(), c.box.y());
    EXPECT_EQ(label->height(), c.box.height());
    if (text <= c.box.width()) {
        EXPECT_EQ(label->geometry(), c.box);
        return;
    }
    EXPECT_EQ(label->width(), static_cast<int>(std::ceil(text)));
    if (c.alignment == Qt::AlignRight) {
        EXPECT_EQ(label->geometry().right(), c.box.right());
    } else if (c.alignment == Qt::AlignHCenter) {
        EXPECT_LE(std::abs(label->geometry().center().x() - c.box.center().x()), 1);
    } else {
        EXPECT_EQ(label->x(), c.box.x());
    }
}

// Makes the window the active one, as a click on it would.
inline bool Activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    QCoreApplication::processEvents();
    return QApplication::activeWindow() == &window;
}

} // namespace kb::test
