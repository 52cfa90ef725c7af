/*
 * Checks the pictures built into the program: the segment bitmaps against the segment inventory,
 * and the JPEGs against sizes written out here. It also follows the device picture through both
 * ways of loading it, at once with the other pictures or left until TakeDevicePicture asks for it.
 * The last test feeds the decoder cut-off data and a name that does not exist, and expects an
 * error each time.
 */
#include "app/asset_pictures.h"
#include "app/jpeg_decoder.h"
#include "screen/segment_inventory.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace kb {
namespace {

constexpr std::string_view kDevicePicture = "Im_Base";

// The values include alpha, and qRgb gives full opacity, so a see-through black pixel would not
// count as the black the tests look for. A null image gives an empty set.
std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

TEST(Pictures, EverySegmentBitmapHasItsSizeAndColourDepth) {
    const auto bitmaps = AssetPictures::SegmentBitmaps();
    for (const SegmentSpec& spec : SegmentInventory()) {
        // Segments whose picture is of another kind have no bitmap to look up, and are left out of
        // the count at the end too.
        if (spec.picture.kind != PictureSource::Kind::Own) continue;
        const auto it = bitmaps.find(spec.name);
        ASSERT_NE(it, bitmaps.end()) << spec.name << " has no bitmap";
        const QImage image = it->second.convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << spec.name;
        EXPECT_EQ(image.size(), QSize(spec.picture.width, spec.picture.height)) << spec.name;
        const auto colours = Colours(image);
        // One bit a pixel can tell two colours apart; every other depth is held to the 16 colours
        // of four bits.
        const std::size_t allowed = spec.picture.bitsPerPixel == 1 ? 2 : 16;
        EXPECT_LE(colours.size(), allowed) << spec.name;
        EXPECT_TRUE(colours.count(qRgb(0, 0, 0))) << spec.name << " has no black background";
        // A transparent segment leaves out its bottom-left pixel's colour: the black background.
        if (spec.transparent) {
            EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(0, 0, 0)) << spec.name;
        }
    }
    // Every segment with a picture of its own was found above, so with distinct names an equal
    // count means no bitmap is left over.
    const auto own = std::ranges::count_if(SegmentInventory(), [](const SegmentSpec& s) {
        return s.picture.kind == PictureSource::Kind::Own;
    });
    EXPECT_EQ(bitmaps.size(), static_cast<std::size_t>(own)) << "a bitmap no segment uses";
}

TEST(Pictures, TheReadoutIsCyan) {
    const auto bitmaps = AssetPictures::SegmentBitmaps();
    for (const char* name : {"Im_Num0", "Im_Num1", "Im_Num8", "Im_TimeAM", "Im_TimePM", "Im_TimePP",
                             "Im_GameA", "Im_GameB", "Im_Miss0"}) {
        const auto colours = Colours(bitmaps.at(name).convertToFormat(QImage::Format_ARGB32));
        // The sets must be equal, so a single in-between shade, as smoothing would leave at an
        // edge, fails the picture.
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(0x7B, 0xEF, 0xE7)})) << name;
    }
}

TEST(Pictures, EveryJpegDecodesAtItsSize) {
    const std::pair<const char*, QSize> jpegs[] = {
        {":/device/Im_Base.jpg", {329, 580}},     {":/device/Puls_Hit.jpg", {39, 35}},
        {":/device/Puls_GameA.jpg", {19, 11}},    {":/device/Puls_GameB.jpg", {19, 11}},
        {":/device/Puls_Time.jpg", {19, 11}},     {":/device/Im_Foto.jpg", {252, 84}},
        {":/launcher/Im_Piccina.jpg", {230, 164}}};
    for (const auto& [path, size] : jpegs) {
        QString error;
        const QImage image = LoadJpegAsset(QString::fromLatin1(path), &error);
        // An image that failed to load is null and has size 0 by 0, so a failed decode shows up
        // here together with its error text.
        EXPECT_EQ(image.size(), size) << path << ": " << error.toStdString();
    }
    EXPECT_TRUE(AssetPictures().errors().isEmpty())
        << AssetPictures().errors().join(QStringLiteral("; ")).toStdString();
}

// Left for later, the device picture is handed over once, whether begun on its thread or not,
// and is the picture decoded at once otherwise.
TEST(Pictures, TheDevicePictureLeftForLaterIsHandedOverOnce) {
    const PicturePtr atOnce = AssetPictures()(kDevicePicture);
    ASSERT_NE(atOnce, nullptr);
    // The first round takes the picture without beginning it, so the taking itself has to bring
    // about the decoding; the second begins it beforehand.
    for (const bool begun : {false, true}) {
        AssetPictures pictures(AssetPictures::DevicePicture::WhenShown);
        EXPECT_TRUE(pictures.DevicePictureLeft());
        // While it is left for later, asking for the device picture in the usual way gives null,
        // but the other pictures are there already.
        EXPECT_EQ(pictures(kDevicePicture), nullptr) << begun;
        EXPECT_NE(pictures("Puls_Hit"), nullptr) << begun;
        if (begun) {
            pictures.BeginDevicePicture();
            // Beginning twice must change nothing: one picture is still handed over, with no
            // error.
            pictures.BeginDevicePicture();
        }
        const PicturePtr later = pictures.TakeDevicePicture();
        ASSERT_NE(later, nullptr) << begun;
        EXPECT_EQ(later->pixels, atOnce->pixels) << begun;
        EXPECT_FALSE(pictures.DevicePictureLeft());
        // The first taking gave the picture away, so a second gets null.
        EXPECT_EQ(pictures.TakeDevicePicture(), nullptr) << begun;
        EXPECT_TRUE(pictures.errors().isEmpty()) << begun;
    }
    // Pictures decoded at once leave nothing to take.
    EXPECT_FALSE(AssetPictures().DevicePictureLeft());
    EXPECT_EQ(AssetPictures().TakeDevicePicture(), nullptr);
}

TEST(Pictures, ABrokenJpegIsAnErrorNamingTheAsset) {
    QFile file(QStringLiteral(":/device/Im_Base.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Half the file, its first 600 bytes, and 2 bytes, which is no more than JPEG's start-of-image
    // marker. Each cut must be refused with a message, not returned as a partly filled picture.
    for (const qsizetype keep : {whole.size() / 2, qsizetype(600), qsizetype(2)}) {
        const QByteArray part = whole.left(keep);
        std::string error;
        EXPECT_FALSE(DecodeJpeg(std::as_bytes(std::span(part.constData(), part.size())), &error))
            << "kept " << keep << " bytes";
        EXPECT_FALSE(error.empty());
    }
    QString error;
    EXPECT_TRUE(LoadJpegAsset(QStringLiteral(":/device/Im_Nothing.jpg"), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("Im_Nothing.jpg")));
}

} // namespace
} // namespace kb
