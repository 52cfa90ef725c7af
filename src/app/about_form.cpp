#include "app/about_form.h"

#include "app/asset_pictures.h"
#include "app/form_label.h"

#include <QPainter>
#include <QPixmap>

namespace kb {
namespace {

constexpr int kClientWidth = 275;
constexpr int kClientHeight = 224;

const QColor kSilver(0xC0, 0xC0, 0xC0);

// A raised one-pixel frame over the banner: light along the top and left, shadow along the
// bottom and right, and see-through inside so the banner shows.
class RaisedBevel final : public QWidget {
public:
    explicit RaisedBevel(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int right = width() - 1, bottom = height() - 1;
        p.setPen(Qt::white);
        p.drawLine(0, 0, right, 0);
        p.drawLine(0, 0, 0, bottom);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(right, 0, right, bottom);
        p.drawLine(0, bottom, right, bottom);
    }
};

LabelLook Caption() {
    LabelLook look;
    look.colour = kSilver;
    return look;
}

LabelLook Value() {
    LabelLook look;
    look.bold = true;
    look.alignment = Qt::AlignRight;
    return look;
}

} // namespace

TAboutForm::TAboutForm()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About the author..."));
    setFixedSize(kClientWidth, kClientHeight);
    // Closing the box must never end the run: only the main window does that.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetDesignedLook(*this, Qt::black);
    // It opens where it was designed, at the screen's corner, not centred.
    move(0, 0);

    // In the order of the form: later controls are drawn over earlier ones.
    La_Name1 = MakeLabel(this, "La_Name1", QStringLiteral("My real name:"), QRect(13, 104, 67, 14),
                         Caption());
    La_Place1 = MakeLabel(this, "La_Place1", QStringLiteral("My birthplace:"),
                          QRect(13, 128, 81, 14), Caption());
    La_Date1 = MakeLabel(this, "La_Date1", QStringLiteral("My birth date:"), QRect(13, 152, 89, 14),
                         Caption());
    La_Occupation1 = MakeLabel(this, "La_Occupation1", QStringLiteral("My current occupation:"),
                               QRect(13, 176, 120, 14), Caption());
    La_Hobby1 = MakeLabel(this, "La_Hobby1", QStringLiteral("My hobby:"), QRect(13, 200, 50, 14),
                          Caption());
    // This caption takes the width of its text, whatever the font gives.
    La_Hobby1->resize(La_Hobby1->sizeHint().width(), 14);

    Im_Foto = new QLabel(this);
    Im_Foto->setObjectName(QStringLiteral("Im_Foto"));
    Im_Foto->setGeometry(9, 9, 252, 84);
    Im_Foto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QImage banner = LoadJpegAsset(QStringLiteral(":/device/Im_Foto.jpg"));
    if (!banner.isNull()) Im_Foto->setPixmap(QPixmap::fromImage(std::move(banner)));

    La_Name2 = MakeLabel(this, "La_Name2", QStringLiteral("Teo Varnik"), QRect(152, 104, 109, 14),
                         Value());
    La_Place2 = MakeLabel(this, "La_Place2", QStringLiteral("Lake Orvane"),
                          QRect(160, 128, 101, 14), Value());
    La_Date2 = MakeLabel(this, "La_Date2", QStringLiteral("14 March 1979"),
                         QRect(160, 152, 101, 14), Value());
    La_Occupation2 = MakeLabel(this, "La_Occupation2", QStringLiteral("Handheld restorer"),
                               QRect(136, 176, 125, 14), Value());
    La_Hobby2 =
        MakeLabel(this, "La_Hobby2", QStringLiteral("Pixel art"), QRect(168, 200, 93, 14), Value());

    Bevel_Foto = new RaisedBevel(this);
    Bevel_Foto->setObjectName(QStringLiteral("Bevel_Foto"));
    Bevel_Foto->setGeometry(9, 9, 256, 84);
}

TAboutForm::~TAboutForm() = default;

} // namespace kb
