#pragma once

#include "screen/picture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <string_view>

namespace kb {

// The pictures built into the program: the segment bitmaps (XPM) and the JPEG pictures of the
// device, its buttons, the launcher and the About box. A picture that cannot be read is left
// out and named in errors(); nothing here aborts.
class AssetPictures {
public:
    AssetPictures();

    // The picture of the segment or button of that name; null when there is none.
    PicturePtr operator()(std::string_view name) const;
    const QStringList& errors() const { return errors_; }

    // Every segment bitmap built in, by segment name.
    static std::map<std::string, QImage, std::less<>> SegmentBitmaps();

private:
    std::map<std::string, PicturePtr, std::less<>> pictures_;
    QStringList errors_;
};

// A JPEG asset of the program (resource path such as ":/device/Im_Base.jpg"), decoded.
QImage LoadJpegAsset(const QString& path, QString* error = nullptr);

Picture PictureFromImage(const QImage& image);
QImage ImageFromPicture(const Picture& picture);

} // namespace kb
