#include "app/design_faces.h"

#include <fontconfig/fontconfig.h>

#include <initializer_list>

namespace kb {
namespace {

// Asked of the font configuration, not of the toolkit's database: the database is filled on
// the start's font thread under the toolkit's lock, and the main window, which asks first, is
// built meanwhile. (QFontDatabase::hasFamily would besides resolve the configuration's aliases
// of the name, which costs as much again as filling the database.) The toolkit lists each
// face under the family the configuration gives it, so both agree on these names.
bool Installed(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern, objects);
    const bool installed = faces && faces->nfont > 0;
    if (faces) FcFontSetDestroy(faces);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

// The stand-ins in the order the font configuration prefers them for the designed face.
QString FirstInstalled(std::initializer_list<const char*> standIns, const char* designed) {
    for (const char* family : standIns)
        if (Installed(family)) return QString::fromLatin1(family);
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
