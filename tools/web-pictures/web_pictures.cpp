// Writes the browser page's pictures (web-pictures FILE): every picture of the device, the
// launcher's and the About box's, decoded as the desktop program decodes them, with the
// window's outline, so that the page draws the very pixels of the desktop's window.
#include "app/asset_pictures.h"
#include "app/program.h"
#include "screen/segment_inventory.h"
#include "web/picture_pack.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-pictures FILE\n");
        return 2;
    }
    const kb::AssetPictures device;
    bool ok = device.errors().isEmpty();
    for (const QString& error : device.errors())
        std::fprintf(stderr, "web-pictures: %s\n", qPrintable(error));

    kb::PicturePack pack;
    for (const kb::SegmentSpec& spec : kb::SegmentInventory())
        if (kb::PicturePtr picture = device(spec.name))
            pack.pictures.emplace(std::string(spec.name), std::move(picture));
    for (const char* path : {":/launcher/Im_Piccina.jpg", ":/device/Im_Foto.jpg"}) {
        QString error;
        const QImage image = kb::LoadJpegAsset(QString::fromLatin1(path), &error);
        if (image.isNull()) {
            std::fprintf(stderr, "web-pictures: %s\n", qPrintable(error));
            ok = false;
            continue;
        }
        const QString name = QString::fromLatin1(path).section(u'/', -1).section(u'.', 0, 0);
        pack.pictures.emplace(name.toStdString(),
                              std::make_shared<const kb::Picture>(kb::PictureFromImage(image)));
    }
    if (const auto outline = kb::LoadOutline()) pack.outline = *outline;
    if (!ok) return 1;

    const auto bytes = pack.Encode();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
