#include "app/design_faces.h"

#include <QFontDatabase>
#include <QStringList>

#include <initializer_list>

namespace kb {
namespace {

// The database's own list, not hasFamily(): that resolves the font configuration's aliases of
// the name first, which costs as much again as filling the database. A family that more than
// one foundry makes is listed once for each, as "Family [Foundry]".
bool Listed(const QStringList& families, const QString& family) {
    const QString ofAFoundry = family + QStringLiteral(" [");
    for (const QString& listed : families)
        if (listed == family || listed.startsWith(ofAFoundry)) return true;
    return false;
}

// The stand-ins in the order the font configuration prefers them for the designed face.
QString FirstListed(const QStringList& families, std::initializer_list<const char*> standIns,
                    const char* designed) {
    for (const char* family : standIns)
        if (Listed(families, QString::fromLatin1(family))) return QString::fromLatin1(family);
    return QString::fromLatin1(designed);
}

struct StandIns {
    QString text;
    QString control;
};

const StandIns& Found() {
    static const StandIns found = [] {
        const QStringList families = QFontDatabase::families();
        return StandIns{FirstListed(families, {"Liberation Sans"}, "Arial"),
                        FirstListed(families, {"Noto Sans", "DejaVu Sans"}, "MS Sans Serif")};
    }();
    return found;
}

} // namespace

QString TextFamily() {
    return Found().text;
}

QString ControlFamily() {
    return Found().control;
}

} // namespace kb
