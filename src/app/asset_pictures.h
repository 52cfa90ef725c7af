#pragma once

#include "screen/picture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <future>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kb {

// The pictures built into the program that start-up needs: the launcher's picture, decoded first
// since the first window shows it, then the segment bitmaps (XPM) and the JPEG pictures of the
// device and its buttons. A picture that cannot be read is left out and, for the device's, named
// in errors(); nothing here aborts. Building makes no Qt object, so it may run on a thread of its
// own while the application object is still being made.
class AssetPictures {
public:
    // The device picture is the largest (0.76 MB decoded) and nothing shows it until PLAY: the
    // desktop program leaves it for then, so that the launcher's start neither waits for it nor
    // holds its memory.
    enum class DevicePicture { Now, WhenShown };

    explicit AssetPictures(DevicePicture devicePicture = DevicePicture::Now);

    // Whether the device picture is left for TakeDevicePicture.
    bool DevicePictureLeft() const { return devicePictureLeft_; }
    // PLAY may come soon: the device picture left out is decoded on a thread of its own, so that
    // PLAY finds it ready. Once only.
    void BeginDevicePicture();
    // The device picture left out, handed over once: decoded now unless begun before; null when
    // it cannot be read (named in errors() then) or was not left out.
    PicturePtr TakeDevicePicture();

    // The picture of the segment or button of that name; null when there is none.
    PicturePtr operator()(std::string_view name) const;
    const QStringList& errors() const { return errors_; }
    // The launcher's picture of the device, handed over once; null when it cannot be read (the
    // launcher then shows a black box, and that is no error).
    QImage TakeLauncherPicture() { return std::exchange(launcherPicture_, QImage()); }

    // Every segment bitmap built in, by segment name.
    static std::map<std::string, QImage, std::less<>> SegmentBitmaps();

private:
    // The JPEG picture of that device part, or null with its error noted.
    PicturePtr LoadDevicePicture(std::string_view name);

    std::map<std::string, PicturePtr, std::less<>> pictures_;
    QStringList errors_;
    QImage launcherPicture_;
    bool devicePictureLeft_ = false;
    // The device picture being decoded, with its error.
    std::future<std::pair<PicturePtr, QString>> devicePicture_;
};

// A JPEG asset of the program (resource path such as ":/device/Im_Base.jpg"), decoded.
QImage LoadJpegAsset(const QString& path, QString* error = nullptr);

Picture PictureFromImage(const QImage& image);

} // namespace kb
