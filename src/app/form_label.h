#pragma once

#include "app/design_faces.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QRect>
#include <QString>

#include <cmath>

namespace kb {

// How a text label of the launcher or the About box looks.
struct LabelLook {
    QString family = TextFamily();
    int pixelSize = 11;
    bool bold = false;
    bool underline = false;
    QColor colour = Qt::white;
    Qt::Alignment alignment = Qt::AlignLeft;
};

inline QFont LabelFont(const LabelLook& look) {
    QFont font(look.family);
    font.setPixelSize(look.pixelSize);
    font.setBold(look.bold);
    font.setUnderline(look.underline);
    return font;
}

// The box a label of fixed size gets. The boxes were laid out for the fonts of another system;
// ours can run a few pixels wider, and a clipped caption reads worse than a box a little off its
// place. So a text that does not fit widens its box about the point its alignment holds: the
// left edge, the right edge or the centre. Heights never change.
inline QRect FittedBox(const QRect& box, const QString& text, const LabelLook& look) {
    const int needed =
        static_cast<int>(std::ceil(QFontMetricsF(LabelFont(look)).horizontalAdvance(text)));
    if (needed <= box.width()) return box;
    QRect fitted = box;
    fitted.setWidth(needed);
    if (look.alignment & Qt::AlignRight)
        fitted.moveRight(box.right());
    else if (look.alignment & Qt::AlignHCenter)
        fitted.moveLeft(box.left() - (needed - box.width()) / 2);
    return fitted;
}

// The look both dialog windows were designed with: a plain background and "MS Sans Serif" (or
// the face that stands in for it) at a character height of 11 pixels as every control's default
// font.
inline void SetDesignedLook(QWidget& window, const QColor& background) {
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    QFont font(ControlFamily());
    font.setPixelSize(11);
    window.setFont(font);
}

// A label with its text drawn from the top of its box, as the forms were designed.
inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& box,
                         const LabelLook& look) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(LabelFont(look));
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.colour);
    label->setPalette(palette);
    label->setGeometry(FittedBox(box, text, look));
    return label;
}

} // namespace kb
