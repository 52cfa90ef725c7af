// Writes the browser page's pictures (web-pictures FILE LAUNCHER_FILE): every picture of the
// device and the About box's, with the window's outline, in FILE; the launcher's alone in
// LAUNCHER_FILE, which the page fetches first, to show the launcher while the rest arrives.
// All decoded as the desktop program decodes them, so that the page draws the very pixels of
// the desktop's windows.
#include "app/asset_pictures.h"
#include "app/program.h"
#include "screen/segment_inventory.h"
#include "web/picture_pack.h"

#include <QString>

#include <cstdio>
#include <utility>

namespace {

bool Write(const kb::PicturePack& pack, const char* path) {
    const auto bytes = pack.Encode();
    std::FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web-pictures FILE LAUNCHER_FILE\n");
        return 2;
    }
    const kb::AssetPictures device;
    bool ok = device.errors().isEmpty();
    for (const QString& error : device.errors())
        std::fprintf(stderr, "web-pictures: %s\n", qPrintable(error));

    kb::PicturePack pack;
    kb::PicturePack launcher;
    for (const kb::SegmentSpec& spec : kb::SegmentInventory())
        if (kb::PicturePtr picture = device(spec.name))
            pack.pictures.emplace(std::string(spec.name), std::move(picture));
    for (const auto& [path, into] : {std::pair{":/launcher/Im_Piccina.jpg", &launcher},
                                     std::pair{":/device/Im_Foto.jpg", &pack}}) {
        QString error;
        const QImage image = kb::LoadJpegAsset(QString::fromLatin1(path), &error);
        if (image.isNull()) {
            std::fprintf(stderr, "web-pictures: %s\n", qPrintable(error));
            ok = false;
            continue;
        }
        const QString name = QString::fromLatin1(path).section(u'/', -1).section(u'.', 0, 0);
        into->pictures.emplace(name.toStdString(),
                               std::make_shared<const kb::Picture>(kb::PictureFromImage(image)));
    }
    if (const auto outline = kb::LoadOutline()) pack.outline = *outline;
    if (!ok) return 1;
    return Write(pack, argv[1]) && Write(launcher, argv[2]) ? 0 : 1;
}
