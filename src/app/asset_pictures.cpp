/*
 * Turns the pictures compiled into the program into pixels ready to draw: XPM tables pass through
 * QImage into a Picture, JPEG resources go from their stored bytes through the decoder. The
 * constructor walks the segment inventory and fills a map by name, noting failures in a list and
 * carrying on. The device picture may be held back; it then reaches its caller through
 * TakeDevicePicture alone and is not added to the map. A decoding thread returns its error along
 * with its picture, so the list is written only by the thread that calls the object.
 */
#include "app/asset_pictures.h"

#include "app/jpeg_decoder.h"
#include "screen/segment_inventory.h"
#include "script/names.h"

#include <QByteArray>
#include <QResource>

#include <cstring>
#include <optional>

namespace kb {
namespace {

constexpr std::string_view kDevicePictureName = script::kPictureControl;

// Has to be declared ahead of the include below, whose table is made of these entries.
struct XpmEntry {
    const char* name;
    const char* const* xpm;
};

#include "segment_bitmaps.inc"

const char* const* XpmNamed(std::string_view name) {
    for (const XpmEntry& e : kSegmentBitmaps)
        if (name == e.name) return e.xpm;
    return nullptr;
}

// The bytes of a resource, read where they are stored when they are stored plain. A resource is
// read through QResource rather than QFile, which is a Qt object.
std::optional<QByteArray> ResourceBytes(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return std::nullopt;
    // The array only points at the stored bytes, which holds because a built-in resource stays in
    // memory for the whole run. A compressed resource is unpacked into an array that owns its
    // bytes.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    return resource.uncompressedData();
}

std::span<const std::byte> Bytes(const QByteArray& bytes) {
    return std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A device picture from its JPEG, straight into the picture the segments share.
PicturePtr LoadJpegPicture(const QString& path, QString* error) {
    const auto bytes = ResourceBytes(path);
    if (!bytes) {
        *error = QStringLiteral("%1: missing").arg(path);
        return nullptr;
    }
    std::string why;
    auto picture = DecodeJpeg(Bytes(*bytes), &why);
    if (!picture) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(why));
        return nullptr;
    }
    return std::make_shared<const Picture>(std::move(*picture));
}

QString DevicePicturePath(std::string_view name) {
    return QStringLiteral(":/device/%1.jpg").arg(QLatin1String(name.data(), name.size()));
}

} // namespace

Picture PictureFromImage(const QImage& image) {
    // ARGB32 fixes a pixel at four bytes whatever the source's format, so a row 10 pixels wide is
    // a copy of 40 bytes.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(picture.Row(y), argb.constScanLine(y),
                    static_cast<std::size_t>(argb.width()) * 4);
    return picture;
}

QImage LoadJpegAsset(const QString& path, QString* error) {
    const auto bytes = ResourceBytes(path);
    if (!bytes) {
        if (error) *error = QStringLiteral("%1: missing").arg(path);
        return {};
    }
    QImage image;
    std::string why;
    // The image is made inside the callback, once the size is known, and the pixels are written
    // straight into it. A failure may leave it partly filled, so a null image is returned instead.
    const bool decoded = DecodeJpegInto(
        Bytes(*bytes),
        [&image](int width, int height) {
            // Opaque pixels as 0xFFRRGGBB words, which is what RGB32 holds: a pixmap made of
            // it is drawn as it is, with no blending and no conversion.
            image = QImage(width, height, QImage::Format_RGB32);
            return image.isNull() ? nullptr : reinterpret_cast<std::uint32_t*>(image.bits());
        },
        &why);
    if (!decoded) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(why));
        return {};
    }
    return image;
}

std::map<std::string, QImage, std::less<>> AssetPictures::SegmentBitmaps() {
    std::map<std::string, QImage, std::less<>> bitmaps;
    for (const XpmEntry& e : kSegmentBitmaps) bitmaps.emplace(e.name, QImage(e.xpm));
    return bitmaps;
}

AssetPictures::AssetPictures(DevicePicture devicePicture)
    : launcherPicture_(LoadJpegAsset(QStringLiteral(":/launcher/Im_Piccina.jpg"))),
      devicePictureLeft_(devicePicture == DevicePicture::WhenShown) {
    for (const SegmentSpec& spec : SegmentInventory()) {
        const std::string name(spec.name);
        if (devicePictureLeft_ && spec.name == kDevicePictureName) continue;
        if (spec.picture.kind == PictureSource::Kind::Own) {
            const char* const* xpm = XpmNamed(name);
            const QImage bitmap = xpm ? QImage(xpm) : QImage();
            // A name without an entry and an XPM that does not parse both give a null image, so
            // one test covers both.
            if (bitmap.isNull()) {
                errors_ << QStringLiteral("%1.xpm: missing").arg(QString::fromStdString(name));
                continue;
            }
            pictures_.emplace(name, std::make_shared<const Picture>(PictureFromImage(bitmap)));
        } else if (spec.picture.kind == PictureSource::Kind::Jpeg) {
            if (PicturePtr picture = LoadDevicePicture(name)) pictures_.emplace(name, picture);
        }
    }
}

PicturePtr AssetPictures::LoadDevicePicture(std::string_view name) {
    QString error;
    PicturePtr picture = LoadJpegPicture(DevicePicturePath(name), &error);
    if (!picture) errors_ << error;
    return picture;
}

void AssetPictures::BeginDevicePicture() {
    // The future is valid from the start of the decoding until its result is taken, so a second
    // call starts nothing.
    if (!devicePictureLeft_ || devicePicture_.valid()) return;
    // The lambda captures nothing, so it shares no state with the object. A future from std::async
    // waits in its destructor: destroying the object during the decoding blocks until that ends.
    devicePicture_ = std::async(std::launch::async, [] {
        QString error;
        PicturePtr picture = LoadJpegPicture(DevicePicturePath(kDevicePictureName), &error);
        return std::pair(std::move(picture), std::move(error));
    });
}

PicturePtr AssetPictures::TakeDevicePicture() {
    // The flag is cleared before anything can fail, so a failed decoding is not tried again and a
    // later BeginDevicePicture does nothing.
    if (!std::exchange(devicePictureLeft_, false)) return nullptr;
    if (!devicePicture_.valid()) return LoadDevicePicture(kDevicePictureName);
    auto [picture, error] = devicePicture_.get();
    if (!picture) errors_ << error;
    return picture;
}

PicturePtr AssetPictures::operator()(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

} // namespace kb
