#include "app/design_faces.h"

#include <QFontDatabase>

#include <initializer_list>

namespace kb {
namespace {

// In the order the font configuration prefers them for the designed face.
QString FirstInstalled(std::initializer_list<const char*> standIns, const char* designed) {
    for (const char* family : standIns)
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return QString::fromLatin1(designed);
}

} // namespace

QString TextFamily() {
    static const QString family = FirstInstalled({"Liberation Sans"}, "Arial");
    return family;
}

QString ControlFamily() {
    static const QString family = FirstInstalled({"Noto Sans", "DejaVu Sans"}, "MS Sans Serif");
    return family;
}

} // namespace kb
