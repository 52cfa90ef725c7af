// draw-device: paints the Kerno cabinet artwork.
//
// Writes into the folder given on the command line:
//   Im_Base.jpg     329x580  whole handheld, front view, the four game buttons
//                            (GAME A, GAME B, TIME, HIT) shown held down
//   Puls_Hit.jpg    39x35    HIT button raised          (crop at 227,474)
//   Puls_GameA.jpg  19x11    GAME A button raised       (crop at 175,446)
//   Puls_GameB.jpg  19x11    GAME B button raised       (crop at 205,446)
//   Puls_Time.jpg   19x11    TIME button raised         (crop at 235,446)
//   Im_Foto.jpg     252x84   Orvane banner for the About box
//
// The device is painted twice with the same code, once with the game buttons
// pressed and once raised; the raised caps are cropped from the second pass so
// that they sit seamlessly over the base picture.
//
// Usage: QT_QPA_PLATFORM=offscreen draw-device <output-folder>

#include "app/outline.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace {

constexpr int kWidth = 329;
constexpr int kHeight = 580;
// The outline is symmetric about x = 165; a row with left edge L covers
// x = L .. 330 - L, so the shape is 331 px wide on a virtual canvas of which
// the picture keeps columns 0..328.
constexpr int kVirtualWidth = 331;

// ---------------------------------------------------------------------------
// Cabinet outline
// ---------------------------------------------------------------------------

// The rows' left edges, from the outline the window is cut to.
std::array<int, kHeight> outlineLeft() {
    std::array<int, kHeight> left{};
    left.fill(-1);
    std::ifstream file(KB_OUTLINE_FILE, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto bands = kb::ParseOutline(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!bands) std::fprintf(stderr, "cannot read the outline %s\n", KB_OUTLINE_FILE);
    for (const kb::Rect& band : bands.value_or(std::vector<kb::Rect>{}))
        for (int y = band.y; y < band.Bottom() && y < kHeight; ++y) left[y] = band.x;
    for (int y = 0; y < kHeight; ++y)
        if (left[y] < 0) std::fprintf(stderr, "outline row %d undefined\n", y);
    return left;
}

struct Outline {
    std::array<int, kHeight> left = outlineLeft();

    bool inside(int x, int y) const {
        if (y < 0 || y >= kHeight) return false;
        return x >= left[y] && x <= 330 - left[y];
    }
};

// Signed distance (pixel centres, positive inside) to a smooth contour laid
// through the middle of every row's edge, plus its normalised gradient.
struct DistanceField {
    static constexpr int kPad = 2;
    static constexpr int kW = kVirtualWidth + 2 * kPad;
    static constexpr int kH = kHeight + 2 * kPad;
    static constexpr float kReach = 24.f;

    std::vector<float> dist = std::vector<float>(kW * kH, kReach);
    std::vector<float> gx = std::vector<float>(kW * kH, 0.f);
    std::vector<float> gy = std::vector<float>(kW * kH, 0.f);

    float& at(std::vector<float>& v, int x, int y) { return v[(y + kPad) * kW + (x + kPad)]; }
    float get(const std::vector<float>& v, int x, int y) const {
        x = std::clamp(x, -kPad, kVirtualWidth + kPad - 1);
        y = std::clamp(y, -kPad, kHeight + kPad - 1);
        return v[(y + kPad) * kW + (x + kPad)];
    }

    explicit DistanceField(const Outline& o) {
        // Left contour as a polyline through the middle of each row's edge,
        // eased with a small Gaussian so the one-pixel steps of the outline
        // do not ripple the shading; the right contour is its mirror.  The
        // crest rows keep their exact edge.
        std::array<double, kHeight> edge{};
        constexpr int kEase = 6;
        constexpr double kSigma = 2.2;
        for (int y = 0; y < kHeight; ++y) {
            if (y < 6) {
                edge[y] = o.left[y];
                continue;
            }
            double sum = 0, wsum = 0;
            for (int k = -kEase; k <= kEase; ++k) {
                const int yy = std::clamp(y + k, 6, kHeight - 1);
                const double w = std::exp(-0.5 * k * k / (kSigma * kSigma));
                sum += w * o.left[yy];
                wsum += w;
            }
            edge[y] = sum / wsum;
        }
        std::vector<QPointF> pts;
        pts.emplace_back(edge[0], 0.0);
        for (int y = 0; y < kHeight; ++y) pts.emplace_back(edge[y], y + 0.5);
        pts.emplace_back(edge[kHeight - 1], double(kHeight));
        const double mirror = kVirtualWidth; // x' = 331 - x

        auto segDist = [](double px, double py, QPointF a, QPointF b) {
            const double vx = b.x() - a.x(), vy = b.y() - a.y();
            const double wx = px - a.x(), wy = py - a.y();
            const double len2 = vx * vx + vy * vy;
            double t = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double dx = wx - t * vx, dy = wy - t * vy;
            return std::sqrt(dx * dx + dy * dy);
        };
        // Contour x of the left side at height py (piecewise linear).
        auto contourLeftAt = [&](double py) {
            if (py <= 0.5) return edge[0];
            if (py >= kHeight - 0.5) return edge[kHeight - 1];
            const int i = int(std::floor(py - 0.5));
            const double f = (py - 0.5) - i;
            return edge[i] * (1 - f) + edge[std::min(i + 1, kHeight - 1)] * f;
        };

        const int reach = int(kReach) + 2;
        for (int y = -kPad; y < kHeight + kPad; ++y) {
            const double py = y + 0.5;
            const int i0 = std::max(0, y - reach);
            const int i1 = std::min(int(pts.size()) - 2, y + reach + 1);
            for (int x = -kPad; x < kVirtualWidth + kPad; ++x) {
                const double px = x + 0.5;
                double best = kReach;
                for (int i = i0; i <= i1; ++i) {
                    const QPointF a = pts[i], b = pts[i + 1];
                    best = std::min(best, segDist(px, py, a, b));
                    const QPointF ma(mirror - a.x(), a.y()), mb(mirror - b.x(), b.y());
                    best = std::min(best, segDist(px, py, ma, mb));
                }
                // top and bottom closing edges
                best = std::min(
                    best, segDist(px, py, pts.front(), QPointF(mirror - pts.front().x(), 0.0)));
                best = std::min(
                    best, segDist(px, py, pts.back(), QPointF(mirror - pts.back().x(), kHeight)));
                const double cl = contourLeftAt(py);
                const bool in = py > 0 && py < kHeight && px > cl && px < mirror - cl;
                at(dist, x, y) = float(in ? best : -best);
            }
        }
        for (int y = -kPad + 1; y < kHeight + kPad - 1; ++y)
            for (int x = -kPad + 1; x < kVirtualWidth + kPad - 1; ++x) {
                const float dx = get(dist, x + 1, y) - get(dist, x - 1, y);
                const float dy = get(dist, x, y + 1) - get(dist, x, y - 1);
                const float n = std::sqrt(dx * dx + dy * dy);
                at(gx, x, y) = n > 1e-4f ? dx / n : 0.f;
                at(gy, x, y) = n > 1e-4f ? dy / n : 0.f;
            }
    }
};

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------

const QColor kBody(232, 222, 199); // warm cream plastic
const QColor kInk(122, 36, 26);    // printed title ink (oxblood)
const QColor kVermilion(222, 74, 42);
const QColor kAmber(240, 154, 48);
const QColor kPlate(52, 52, 58); // charcoal control plate
const QColor kBezel(44, 44, 50);
const QColor kPrintLight(236, 226, 204); // cream print on the dark plate

QColor withAlpha(QColor c, int a) {
    c.setAlpha(a);
    return c;
}

QFont labelFont(const char* family, double px, bool bold = true, double spacing = 0,
                bool italic = false) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(int(std::lround(px)));
    if (px != std::floor(px))
        f.setPointSizeF(px * 0.75); // fractional sizes through points at 96 dpi
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    if (spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// Draw text centred horizontally on cx with its baseline at y.
void textCentred(QPainter& p, const QFont& f, const QString& s, double cx, double baseline,
                 const QColor& c) {
    p.setFont(f);
    const QFontMetricsF fm(f);
    double w = fm.horizontalAdvance(s);
    if (f.letterSpacing() != 0) w -= f.letterSpacing(); // trailing spacing after the last glyph
    const double x = std::round(cx - w / 2);
    p.setPen(c);
    p.drawText(QPointF(x, baseline), s);
}

void textLeft(QPainter& p, const QFont& f, const QString& s, double x, double baseline,
              const QColor& c) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(QPointF(x, baseline), s);
}

QPainterPath roundRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// ---------------------------------------------------------------------------
// Cabinet shell shading
// ---------------------------------------------------------------------------

struct Vec3 {
    double x, y, z;
};
Vec3 norm(Vec3 v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void shadeShell(QImage& img, const Outline& o, const DistanceField& df) {
    const Vec3 light = norm({-0.55, -0.75, 1.0});
    const Vec3 half = norm({light.x, light.y, light.z + 1.0});
    const double flatDiffuse = light.z;
    const double flatGloss = std::pow(half.z, 40.0);

    constexpr double kBevel = 9.0; // width of the rounded rim
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            if (!o.inside(x, y)) continue;
            const double d = std::max(0.0, double(df.get(df.dist, x, y)));
            const double gx = df.get(df.gx, x, y), gy = df.get(df.gy, x, y);

            // Height slope of the rounded rim (steep at the edge, flat inside),
            // plus a shallow seam groove where the front shell meets the back.
            double slope = 0;
            if (d < kBevel) {
                const double t = d / kBevel;
                slope = 1.9 * std::pow(1.0 - t, 1.6);
            }
            const double seamCentre = 11.5, seamHalf = 1.3;
            const double s = (d - seamCentre) / seamHalf;
            if (std::abs(s) < 1.0) slope += -0.9 * std::sin(s * M_PI); // down then up again

            const Vec3 n = norm({-slope * gx, -slope * gy, 1.0});
            const double diffuse = std::max(0.0, dot(n, light)) / flatDiffuse;
            const double gloss = std::pow(std::max(0.0, dot(n, half)), 40.0) - flatGloss;

            // Gentle top-to-bottom falloff across the face.
            const double face = 1.03 - 0.06 * (double(y) / kHeight);
            double k = (0.35 + 0.65 * diffuse) * face;
            // The very edge falls off into the shadowed side of the shell.
            if (d < 1.6) k *= 0.78 + 0.22 * (d / 1.6);

            const double r = kBody.redF() * k + 0.55 * gloss;
            const double g = kBody.greenF() * k + 0.55 * gloss;
            const double b = kBody.blueF() * k + 0.55 * gloss;
            row[x] =
                qRgb(std::clamp(int(r * 255 + 0.5), 0, 255), std::clamp(int(g * 255 + 0.5), 0, 255),
                     std::clamp(int(b * 255 + 0.5), 0, 255));
        }
    }
}

// Outside the outline the pixels are never shown; give each the colour of the
// nearest shell pixel so the JPEG coder sees no hard edge there.
void bleedOutside(QImage& img, const Outline& o) {
    std::vector<int> filled(kWidth * kHeight, 0);
    std::deque<int> queue;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (o.inside(x, y)) {
                filled[y * kWidth + x] = 1;
                queue.push_back(y * kWidth + x);
            }
    while (!queue.empty()) {
        const int idx = queue.front();
        queue.pop_front();
        const int x = idx % kWidth, y = idx / kWidth;
        const QRgb c = img.pixel(x, y);
        static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
            const int n = ny * kWidth + nx;
            if (filled[n]) continue;
            filled[n] = 1;
            img.setPixel(nx, ny, c);
            queue.push_back(n);
        }
    }
}

// ---------------------------------------------------------------------------
// Front details
// ---------------------------------------------------------------------------

constexpr QRect kScreen(72, 136, 185, 105);
constexpr QRect kJoystick(66, 442, 35, 63);
constexpr QRect kAcl(160, 476, 12, 12);
constexpr QRect kAlarm(160, 496, 12, 12);
constexpr QRect kGameA(175, 446, 19, 11);
constexpr QRect kGameB(205, 446, 19, 11);
constexpr QRect kTime(235, 446, 19, 11);
constexpr QRect kHit(227, 474, 39, 35);

QRectF rf(const QRect& r) {
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

void drawSpeakerGrille(QPainter& p) {
    // Perforations in the dome, laid on a staggered grid inside a rounded
    // trapezoid that follows the crest.
    const double cx = 165.5;
    for (int row = 0; row < 5; ++row) {
        const double y = 18.5 + row * 6.0;
        const int count = 9 + row * 2;
        const double pitch = 7.0;
        const double x0 = cx - (count - 1) * pitch / 2;
        for (int i = 0; i < count; ++i) {
            const double x = x0 + i * pitch;
            // lit lower lip, then the dark hole slightly up-left
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(QColor(255, 252, 240), 150));
            p.drawEllipse(QPointF(x + 0.35, y + 0.6), 2.0, 2.0);
            p.setBrush(QColor(92, 82, 66));
            p.drawEllipse(QPointF(x, y), 1.75, 1.75);
            p.setBrush(QColor(40, 35, 30));
            p.drawEllipse(QPointF(x - 0.3, y - 0.3), 1.05, 1.05);
        }
    }
}

void drawBezel(QPainter& p) {
    // Dark moulded frame around the glass.
    const QRectF outer(50, 112, 229, 159);
    // soft contact shadow on the cream shell
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(90, 70, 40), 45));
    p.drawPath(roundRect(outer.adjusted(-1, -1, 1, 2), 13));
    p.setBrush(withAlpha(QColor(90, 70, 40), 45));
    p.drawPath(roundRect(outer.adjusted(-0.5, 0, 0.5, 1), 12.5));

    QLinearGradient g(outer.topLeft(), outer.bottomLeft());
    g.setColorAt(0.0, kBezel.lighter(118));
    g.setColorAt(0.5, kBezel);
    g.setColorAt(1.0, kBezel.darker(112));
    p.setBrush(g);
    p.drawPath(roundRect(outer, 12));

    // thin highlight along the upper rim of the frame
    p.setBrush(Qt::NoBrush);
    QLinearGradient hl(outer.topLeft(), outer.bottomLeft());
    hl.setColorAt(0.0, withAlpha(QColor(255, 255, 255), 110));
    hl.setColorAt(0.25, withAlpha(QColor(255, 255, 255), 30));
    hl.setColorAt(0.6, withAlpha(QColor(255, 255, 255), 0));
    hl.setColorAt(1.0, withAlpha(QColor(255, 255, 255), 40));
    p.setPen(QPen(QBrush(hl), 1.0));
    p.drawPath(roundRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 11.5));

    // printed amber keyline around the window
    const QRectF key = rf(kScreen).adjusted(-7.5, -7.5, 7.5, 7.5);
    p.setPen(QPen(withAlpha(kAmber, 200), 1.0));
    p.drawPath(roundRect(key, 4));

    // recessed lip just outside the glass
    const QRectF lip = rf(kScreen).adjusted(-3, -3, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawPath(roundRect(lip, 2.5));
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 38), 1.0));
    p.drawLine(QPointF(lip.left() + 3, lip.bottom() + 0.5),
               QPointF(lip.right() - 3, lip.bottom() + 0.5));

    // tiny print on the lower frame
    const QFont f = labelFont("Liberation Sans Narrow", 7, true, 1.2);
    textCentred(p, f, QStringLiteral("COLOUR  LIQUID  CRYSTAL"), 164.5, 263,
                withAlpha(kPrintLight, 170));
}

void drawTitle(QPainter& p) {
    // KERNO title print
    QFont f = labelFont("Liberation Sans", 38, true, 3.0, true);
    f.setStretch(108);
    const QString title = QStringLiteral("KERNO");
    // faint inked halo, then the ink
    textCentred(p, f, title, 166.5, 342.5, withAlpha(QColor(255, 250, 236), 150));
    textCentred(p, f, title, 165.5, 341.5, kInk);

    // series band: stripes either side of a BREVO pill
    const double yMid = 359.5;
    const QRectF pill(134, 353, 63, 13);
    const QColor stripes[3] = {kVermilion, kAmber, kInk};
    for (int i = 0; i < 3; ++i) {
        const double y = yMid - 4 + i * 3;
        p.setPen(Qt::NoPen);
        p.setBrush(stripes[i]);
        p.drawRect(QRectF(46 + i * 3, y, 84 - i * 3, 2));
        p.drawRect(QRectF(201, y, 84 - i * 3, 2));
    }
    p.setBrush(kInk);
    p.drawPath(roundRect(pill, 6.5));
    const QFont sf = labelFont("Liberation Sans", 9, true, 2.2);
    textCentred(p, sf, QStringLiteral("BREVO"), 165.5, 363, kPrintLight);
}

void drawPlate(QPainter& p) {
    const QRectF plate(30, 426, 271, 109);
    // recess: dark crease above, light lip below
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(70, 52, 30), 70));
    p.drawPath(roundRect(plate.adjusted(-1.5, -1.5, 1.0, 0.5), 11.5));
    p.setBrush(withAlpha(QColor(255, 252, 240), 160));
    p.drawPath(roundRect(plate.adjusted(-0.5, 0.5, 1.5, 1.5), 11.5));

    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0.0, kPlate.darker(118));
    g.setColorAt(0.12, kPlate);
    g.setColorAt(1.0, kPlate.lighter(106));
    p.setBrush(g);
    p.drawPath(roundRect(plate, 11));
    // soft inner shadow along the top of the recess
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(0, 0, 0), 70), 1.0));
    p.drawLine(QPointF(41, 426.5), QPointF(290, 426.5));
}

void drawPlatePrint(QPainter& p) {
    const QFont lf = labelFont("Liberation Sans", 7, true);
    const QFont nf = labelFont("Liberation Sans Narrow", 8, true);

    // joystick arrows
    auto arrow = [&](double tipX, double baseX, double cy) {
        QPainterPath a;
        a.moveTo(tipX, cy);
        a.lineTo(baseX, cy - 4.5);
        a.lineTo(baseX, cy + 4.5);
        a.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawPath(a);
    };
    const double jcY = kJoystick.y() + kJoystick.height() / 2.0;
    arrow(51, 60, jcY);
    arrow(116, 107, jcY);

    // GAME A / GAME B / TIME labels above their keys
    textCentred(p, nf, QStringLiteral("GAME A"), kGameA.x() + 9.5, 442, kPrintLight);
    textCentred(p, nf, QStringLiteral("GAME B"), kGameB.x() + 9.5, 442, kPrintLight);
    textCentred(p, nf, QStringLiteral("TIME"), kTime.x() + 9.5, 442, kPrintLight);

    // ACL / ALARM beside their pin buttons
    textLeft(p, lf, QStringLiteral("ACL"), kAcl.right() + 4, kAcl.y() + 9, kPrintLight);
    textLeft(p, lf, QStringLiteral("ALARM"), kAlarm.right() + 4, kAlarm.y() + 9, kPrintLight);

    // HIT under the big key
    const QFont hf = labelFont("Liberation Sans", 8, true, 1.0);
    textCentred(p, hf, QStringLiteral("HIT"), kHit.x() + 19.5, kHit.bottom() + 11, kAmber);
}

// Small rounded key for GAME A / GAME B / TIME.  Everything stays inside the
// key's box so raised and pressed pictures swap cleanly.
void drawGameKey(QPainter& p, const QRect& box, bool pressed) {
    p.save();
    p.setClipRect(box);
    const QRectF b = rf(box);
    // well
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 16, 19));
    p.drawPath(roundRect(b, 3.5));
    // lit lower lip of the well
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 45), 1.0));
    p.drawLine(QPointF(b.left() + 3, b.bottom() - 0.5), QPointF(b.right() - 3, b.bottom() - 0.5));

    const QColor cap(214, 205, 186);
    if (!pressed) {
        const QRectF c(b.left() + 1, b.top() + 0.5, 17, 9);
        // shadow below the cap
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0, 0, 0), 160));
        p.drawPath(roundRect(c.translated(0.4, 1.0), 2.6));
        QLinearGradient g(c.topLeft(), c.bottomLeft());
        g.setColorAt(0.0, cap.lighter(112));
        g.setColorAt(0.55, cap);
        g.setColorAt(1.0, cap.darker(128));
        p.setBrush(g);
        p.drawPath(roundRect(c, 2.6));
        // highlight along the top edge
        p.setPen(QPen(withAlpha(QColor(255, 255, 250), 200), 1.0));
        p.drawLine(QPointF(c.left() + 2.5, c.top() + 1.0), QPointF(c.right() - 2.5, c.top() + 1.0));
    } else {
        // The same cap pushed into its well: lower by a pixel, in the well's shade, its face
        // still lit, so that it reads as a held key beside the raised ones (as HIT does) and
        // not as an empty hole.
        const QRectF c(b.left() + 1.5, b.top() + 1.5, 16.5, 8.5);
        p.setPen(Qt::NoPen);
        QLinearGradient face(c.topLeft(), c.bottomLeft());
        face.setColorAt(0.0, cap.darker(150));
        face.setColorAt(0.45, cap.darker(122));
        face.setColorAt(1.0, cap.darker(138));
        p.setBrush(face);
        p.drawPath(roundRect(c, 2.4));
        // shadow cast by the well's upper-left edge onto the sunken cap
        p.save();
        p.setClipPath(roundRect(c, 2.4), Qt::IntersectClip);
        QLinearGradient top(c.topLeft(), c.topLeft() + QPointF(0, 2.0));
        top.setColorAt(0.0, withAlpha(QColor(0, 0, 0), 150));
        top.setColorAt(1.0, withAlpha(QColor(0, 0, 0), 0));
        p.setBrush(top);
        p.drawRect(c);
        QLinearGradient left(c.topLeft(), c.topLeft() + QPointF(1.5, 0));
        left.setColorAt(0.0, withAlpha(QColor(0, 0, 0), 90));
        left.setColorAt(1.0, withAlpha(QColor(0, 0, 0), 0));
        p.setBrush(left);
        p.drawRect(c);
        p.restore();
    }
    p.restore();
}

void drawHitKey(QPainter& p, bool pressed) {
    p.save();
    p.setClipRect(kHit);
    const QPointF c(kHit.x() + 19.5, kHit.y() + 17.5);

    // well
    p.setPen(Qt::NoPen);
    QRadialGradient well(c, 17.5, c + QPointF(2, 3));
    well.setColorAt(0.0, QColor(24, 24, 28));
    well.setColorAt(0.8, QColor(14, 14, 17));
    well.setColorAt(1.0, QColor(8, 8, 10));
    p.setBrush(well);
    p.drawEllipse(c, 17.5, 17.5);
    // lit lower-right lip
    QConicalGradient lip(c, -45);
    lip.setColorAt(0.0, withAlpha(QColor(255, 255, 255), 70));
    lip.setColorAt(0.25, withAlpha(QColor(255, 255, 255), 0));
    lip.setColorAt(0.75, withAlpha(QColor(255, 255, 255), 0));
    lip.setColorAt(1.0, withAlpha(QColor(255, 255, 255), 70));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(lip), 1.0));
    p.drawEllipse(c, 17.0, 17.0);

    const QColor capCol = kVermilion;
    if (!pressed) {
        const double r = 14.5;
        const QPointF cc = c + QPointF(-0.3, -0.6);
        // contact shadow in the well
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0, 0, 0), 120));
        p.drawEllipse(cc + QPointF(1.0, 1.6), r + 0.4, r + 0.4);
        p.setBrush(withAlpha(QColor(0, 0, 0), 140));
        p.drawEllipse(cc + QPointF(0.6, 1.0), r, r);
        // cap body
        QRadialGradient g(cc, r, cc + QPointF(-5, -6));
        g.setColorAt(0.0, capCol.lighter(128));
        g.setColorAt(0.55, capCol);
        g.setColorAt(0.9, capCol.darker(135));
        g.setColorAt(1.0, capCol.darker(165));
        p.setBrush(g);
        p.drawEllipse(cc, r, r);
        // glossy highlight, upper left
        QRadialGradient s(cc + QPointF(-4.5, -6.0), 7.0);
        s.setColorAt(0.0, withAlpha(QColor(255, 246, 236), 200));
        s.setColorAt(1.0, withAlpha(QColor(255, 246, 236), 0));
        p.setBrush(s);
        p.drawEllipse(cc + QPointF(-4.5, -6.0), 7.0, 5.0);
        // crisp rim light
        p.setBrush(Qt::NoBrush);
        QConicalGradient rim(cc, 135);
        rim.setColorAt(0.0, withAlpha(QColor(255, 230, 210), 150));
        rim.setColorAt(0.2, withAlpha(QColor(255, 230, 210), 0));
        rim.setColorAt(0.8, withAlpha(QColor(255, 230, 210), 0));
        rim.setColorAt(1.0, withAlpha(QColor(255, 230, 210), 150));
        p.setPen(QPen(QBrush(rim), 1.0));
        p.drawEllipse(cc, r - 0.8, r - 0.8);
    } else {
        const double r = 14.0;
        const QPointF cc = c + QPointF(0.5, 0.8);
        p.setPen(Qt::NoPen);
        const QColor dark = capCol.darker(165);
        p.setBrush(dark);
        p.drawEllipse(cc, r, r);
        // the well's upper-left edge shades the sunken cap
        QRadialGradient sh(cc + QPointF(4.0, 5.0), r + 3.0);
        sh.setColorAt(0.0, withAlpha(QColor(0, 0, 0), 0));
        sh.setColorAt(0.6, withAlpha(QColor(0, 0, 0), 40));
        sh.setColorAt(0.85, withAlpha(QColor(0, 0, 0), 150));
        sh.setColorAt(1.0, withAlpha(QColor(0, 0, 0), 230));
        p.setBrush(sh);
        p.drawEllipse(cc, r, r);
    }
    p.restore();
}

void drawPinKey(QPainter& p, const QRect& box) {
    const QPointF c(box.x() + 6.0, box.y() + 6.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 14, 17));
    p.drawEllipse(c, 6.0, 6.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 55), 1.0));
    p.drawArc(QRectF(c.x() - 5.5, c.y() - 5.5, 11, 11), -20 * 16, -140 * 16);
    // cap
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(0, 0, 0), 150));
    p.drawEllipse(c + QPointF(0.4, 0.8), 4.0, 4.0);
    QRadialGradient g(c, 4.0, c + QPointF(-1.5, -1.8));
    g.setColorAt(0.0, QColor(150, 150, 158));
    g.setColorAt(0.6, QColor(92, 92, 100));
    g.setColorAt(1.0, QColor(52, 52, 58));
    p.setBrush(g);
    p.drawEllipse(c + QPointF(-0.2, -0.3), 4.0, 4.0);
}

void drawJoystick(QPainter& p) {
    const QRectF b = rf(kJoystick);
    // well
    p.setPen(Qt::NoPen);
    QLinearGradient well(b.topLeft(), b.bottomRight());
    well.setColorAt(0.0, QColor(8, 8, 10));
    well.setColorAt(1.0, QColor(26, 26, 30));
    p.setBrush(well);
    p.drawPath(roundRect(b, 13));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 50), 1.0));
    p.drawPath(roundRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 12.5));
    p.setPen(QPen(QColor(10, 10, 12), 1.0));
    p.drawPath(roundRect(b.adjusted(0.5, 0.5, -0.5, -0.5).translated(-0.3, -0.6), 12.5));

    // rubber lever: capsule with grip ridges
    const QRectF lever(b.left() + 5, b.top() + 5, 25, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(0, 0, 0), 170));
    p.drawPath(roundRect(lever.translated(0.8, 1.5), 12.5));
    QLinearGradient lg(lever.topLeft(), lever.topRight());
    lg.setColorAt(0.0, QColor(70, 70, 78));
    lg.setColorAt(0.35, QColor(44, 44, 50));
    lg.setColorAt(1.0, QColor(22, 22, 26));
    p.setBrush(lg);
    p.drawPath(roundRect(lever, 12.5));
    // ridges
    for (int i = 0; i < 7; ++i) {
        const double y = lever.top() + 14.5 + i * 4.0;
        p.setPen(QPen(QColor(12, 12, 14), 1.0));
        p.drawLine(QPointF(lever.left() + 4, y), QPointF(lever.right() - 4, y));
        p.setPen(QPen(withAlpha(QColor(255, 255, 255), 34), 1.0));
        p.drawLine(QPointF(lever.left() + 4, y + 1), QPointF(lever.right() - 4, y + 1));
    }
    // glossy sheen on the domed ends
    QRadialGradient top(QPointF(lever.left() + 9, lever.top() + 6), 9);
    top.setColorAt(0.0, withAlpha(QColor(255, 255, 255), 90));
    top.setColorAt(1.0, withAlpha(QColor(255, 255, 255), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawEllipse(QPointF(lever.left() + 9, lever.top() + 6), 7, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(255, 255, 255), 60), 1.0));
    p.drawPath(roundRect(lever.adjusted(0.5, 0.5, -0.5, -0.5), 12));
}

// Orvane mark: an open ring with a dot in its gap and a diamond at its heart.
void drawOrvaneMark(QPainter& p, QPointF c, double r, double stroke, const QBrush& ring,
                    const QColor& dot, const QColor& heart) {
    QPen rp(ring, stroke);
    rp.setCapStyle(Qt::RoundCap);
    p.setPen(rp);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 80 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    const double a = 55.0 * M_PI / 180.0;
    p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)), stroke * 0.62,
                  stroke * 0.62);
    const double h = r * 0.32;
    QPainterPath dia;
    dia.moveTo(c.x(), c.y() - h);
    dia.lineTo(c.x() + h, c.y());
    dia.lineTo(c.x(), c.y() + h);
    dia.lineTo(c.x() - h, c.y());
    dia.closeSubpath();
    p.setBrush(heart);
    p.drawPath(dia);
}

void drawMakerPrint(QPainter& p) {
    // brand above the screen
    const QFont bf = labelFont("Liberation Sans", 10, true, 3.0);
    const QString brand = QStringLiteral("ORVANE");
    const double bw = QFontMetricsF(bf).horizontalAdvance(brand) - 3.0;
    const double markW = 12, gap = 5;
    const double x0 = std::round(165.5 - (markW + gap + bw) / 2);
    {
        // at this size the mark is printed as a solid badge
        const QPointF mc(x0 + 6, 91.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kVermilion);
        p.drawEllipse(mc, 5.5, 5.5);
        QPainterPath dia;
        dia.moveTo(mc.x(), mc.y() - 3.0);
        dia.lineTo(mc.x() + 3.0, mc.y());
        dia.lineTo(mc.x(), mc.y() + 3.0);
        dia.lineTo(mc.x() - 3.0, mc.y());
        dia.closeSubpath();
        p.setBrush(QColor(250, 242, 224));
        p.drawPath(dia);
    }
    textLeft(p, bf, brand, x0 + markW + gap, 95.5, kInk);

    // small print at the foot, dark enough on the cream to read at 1:1
    const QFont f = labelFont("Liberation Sans", 8, true, 1.0);
    const QFont s = labelFont("Liberation Sans", 7, true, 0.6);
    textCentred(p, f, QStringLiteral("ELECTRONIC GAME & CLOCK"), 165.5, 551, QColor(66, 52, 36));
    textCentred(p, s, QStringLiteral("MODEL KB-27   \u00A9 ORVANE"), 165.5, 561,
                QColor(86, 72, 54));
}

QImage paintDevice(bool keysPressed) {
    static const Outline outline;
    static const DistanceField field(outline);

    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(kBody);
    shadeShell(img, outline, field);

    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // keep every detail on the shell
        QPainterPath clip;
        for (int y = 0; y < kHeight; ++y) {
            const int l = outline.left[y];
            clip.addRect(l, y, std::min(330 - l, kWidth - 1) - l + 1, 1);
        }
        p.setClipPath(clip.simplified());

        drawSpeakerGrille(p);
        drawBezel(p);
        drawTitle(p);
        drawPlate(p);
        drawPlatePrint(p);
        drawJoystick(p);
        drawPinKey(p, kAcl);
        drawPinKey(p, kAlarm);
        drawGameKey(p, kGameA, keysPressed);
        drawGameKey(p, kGameB, keysPressed);
        drawGameKey(p, kTime, keysPressed);
        drawHitKey(p, keysPressed);
        drawMakerPrint(p);
    }

    bleedOutside(img, outline);

    // The unlit glass: lit segments are drawn over exactly this rectangle.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(kScreen, Qt::black);
    }
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// Orvane banner
// ---------------------------------------------------------------------------

QImage paintBanner() {
    QImage img(252, 84, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Logo mark, as printed above the screen, in warm light.
    const QPointF c(42, 42);
    QConicalGradient ring(c, 90);
    ring.setColorAt(0.0, QColor(255, 204, 92));
    ring.setColorAt(0.5, QColor(232, 86, 44));
    ring.setColorAt(1.0, QColor(255, 204, 92));
    drawOrvaneMark(p, c, 22.0, 7.0, QBrush(ring), QColor(255, 236, 190), QColor(240, 232, 214));

    // word mark
    QFont f = labelFont("Liberation Sans", 31, true, 3.5);
    p.setFont(f);
    p.setPen(QColor(244, 238, 226));
    p.drawText(QPointF(80, 48), QStringLiteral("ORVANE"));
    // rule + tagline
    QLinearGradient rule(QPointF(81, 0), QPointF(238, 0));
    rule.setColorAt(0.0, QColor(232, 86, 44));
    rule.setColorAt(1.0, QColor(255, 204, 92, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rule);
    p.drawRect(QRectF(81, 54, 157, 1.5));
    const QFont t = labelFont("Liberation Sans", 10, false, 2.4);
    p.setFont(t);
    p.setPen(QColor(255, 196, 108));
    p.drawText(QPointF(81, 68), QStringLiteral("handheld games"));
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

bool save(const QImage& img, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    if (!img.save(path, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const QImage pressed = paintDevice(true);
    const QImage raised = paintDevice(false);

    bool ok = save(pressed, out, "Im_Base.jpg");
    ok &= save(raised.copy(kHit), out, "Puls_Hit.jpg");
    ok &= save(raised.copy(kGameA), out, "Puls_GameA.jpg");
    ok &= save(raised.copy(kGameB), out, "Puls_GameB.jpg");
    ok &= save(raised.copy(kTime), out, "Puls_Time.jpg");
    ok &= save(paintBanner(), out, "Im_Foto.jpg");
    return ok ? 0 : 1;
}
