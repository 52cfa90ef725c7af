#include "app/asset_pictures.h"

#include "app/jpeg_decoder.h"
#include "screen/segment_inventory.h"

#include <QFile>

#include <cstring>

namespace kb {
namespace {

struct XpmEntry {
    const char* name;
    const char* const* xpm;
};

#include "segment_bitmaps.inc"

} // namespace

Picture PictureFromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(picture.Row(y), argb.constScanLine(y),
                    static_cast<std::size_t>(argb.width()) * 4);
    return picture;
}

QImage ImageFromPicture(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.Row(y), static_cast<std::size_t>(picture.width) * 4);
    return image;
}

QImage LoadJpegAsset(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1: missing").arg(path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::string why;
    const auto picture =
        DecodeJpeg(std::as_bytes(std::span(bytes.constData(), bytes.size())), &why);
    if (!picture) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(why));
        return {};
    }
    return ImageFromPicture(*picture);
}

std::map<std::string, QImage, std::less<>> AssetPictures::SegmentBitmaps() {
    std::map<std::string, QImage, std::less<>> bitmaps;
    for (const XpmEntry& e : kSegmentBitmaps) bitmaps.emplace(e.name, QImage(e.xpm));
    return bitmaps;
}

AssetPictures::AssetPictures() {
    const auto bitmaps = SegmentBitmaps();
    for (const SegmentSpec& spec : SegmentInventory()) {
        const std::string name(spec.name);
        if (spec.picture.kind == PictureSource::Kind::Own) {
            const auto it = bitmaps.find(name);
            if (it == bitmaps.end() || it->second.isNull()) {
                errors_ << QStringLiteral("%1.xpm: missing").arg(QString::fromStdString(name));
                continue;
            }
            pictures_.emplace(name, std::make_shared<Picture>(PictureFromImage(it->second)));
        } else if (spec.picture.kind == PictureSource::Kind::Jpeg) {
            QString error;
            const QImage image = LoadJpegAsset(
                QStringLiteral(":/device/%1.jpg").arg(QString::fromStdString(name)), &error);
            if (image.isNull()) {
                errors_ << error;
                continue;
            }
            pictures_.emplace(name, std::make_shared<Picture>(PictureFromImage(image)));
        }
    }
}

PicturePtr AssetPictures::operator()(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

} // namespace kb
