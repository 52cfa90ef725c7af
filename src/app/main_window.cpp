#include "app/main_window.h"

#include "screen/compositor.h"
#include "settings/settings_store.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kb {
namespace {

constexpr int kWidth = 329;
constexpr int kHeight = 580;

QRegion RegionOf(const std::vector<Rect>& bands) {
    QRegion region;
    for (const Rect& r : bands) region += QRect(r.x, r.y, r.w, r.h);
    return region;
}

} // namespace

TForm1::TForm1(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
               WallClock& wallClock, std::optional<std::vector<Rect>> outline, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      core_(std::make_unique<GameCore>(pictures, soundLibrary, wallClock)),
      composite_(kWidth, kHeight) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kerno (Brevo) Simulator"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // The front panel's hints help most before the player has clicked the device at all.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    move(-400, 0);

    // The outline is applied while the window is built, before its creation handler runs.
    if (outline) {
        outline_ = RegionOf(*outline) & QRegion(0, 0, kWidth, kHeight);
        shaped_ = true;
        setMask(outline_);
    } else {
        outline_ = QRegion(0, 0, kWidth, kHeight);
    }

    // The menu opens when the right button is released, over any part of the device.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (const HotspotSpec& spec : Hotspots()) {
        auto* spot = new Hotspot(spec, this);
        spot->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(spot, &Hotspot::released, this, [this, spot](Qt::MouseButton button, QPoint at) {
            if (button == Qt::RightButton) OpenMenu(spot->mapToGlobal(at));
        });
        hotspots_.emplace(std::string(spec.name), spot);
    }
    Hotspot* screenArea = hotspots_.at("Sh_screen");
    connect(screenArea, &Hotspot::pressed, this,
            [this](Qt::MouseButton, QPoint at) { Handle([&] { Im_BaseMouseDown(at); }); });
    connect(screenArea, &Hotspot::moved, this, [this](Qt::MouseButtons buttons, QPoint at) {
        Handle([&] { Im_BaseMouseMove(buttons, at); });
    });

    settings_ = std::make_unique<SettingsStore>();
    core_->FormCreate(*settings_);

    image_ = QImage(reinterpret_cast<uchar*>(composite_.pixels.data()), kWidth, kHeight, kWidth * 4,
                    QImage::Format_ARGB32);
    Composite(core_->Segments, composite_);
    core_->Segments.TakeChanges();
}

TForm1::~TForm1() = default;

Hotspot* TForm1::HotspotNamed(std::string_view name) const {
    const auto it = hotspots_.find(name);
    return it == hotspots_.end() ? nullptr : it->second;
}

void TForm1::Handle(const std::function<void()>& handler) {
    if (beforeHandler) beforeHandler();
    handler();
    Settle();
    if (afterHandler) afterHandler();
}

void TForm1::Settle() {
    QRegion changed;
    for (const Rect& r : core_->Segments.TakeChanges()) {
        Composite(core_->Segments, composite_, r);
        changed += QRect(r.x, r.y, r.w, r.h);
    }
    if (!changed.isEmpty()) update(changed);
}

QImage TForm1::Shot() const {
    QImage shot(kWidth, kHeight, QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    p.setClipRegion(outline_);
    p.drawImage(0, 0, image_);
    return shot;
}

void TForm1::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Nearest-neighbour scaling keeps the pixel art sharp on scaled screens.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setClipRegion(event->region() & outline_);
    p.drawImage(0, 0, image_);
}

void TForm1::FormActivate() {
    if (!core_->SplashPending) return;
    core_->SplashPending = false;
    if (splash) {
        splash->show();
        splash->raise();
        splash->activateWindow();
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void TForm1::Im_BaseMouseDown(QPoint at) {
    systemMoveStarted_ = false;
    core_->Im_BaseMouseDown(at.x(), at.y());
}

void TForm1::Im_BaseMouseMove(Qt::MouseButtons buttons, QPoint at) {
    const bool left = buttons.testFlag(Qt::LeftButton);
    // Where windows may not place themselves, the compositor moves the window for us.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        if (left && !systemMoveStarted_ && windowHandle())
            systemMoveStarted_ = windowHandle()->startSystemMove();
        return;
    }
    int x = pos().x(), y = pos().y();
    core_->Im_BaseMouseMove(left, at.x(), at.y(), x, y);
    if (x != pos().x() || y != pos().y()) move(x, y);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Handle([&] { Im_BaseMouseDown(event->position().toPoint()); });
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    Handle([&] { Im_BaseMouseMove(event->buttons(), event->position().toPoint()); });
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) OpenMenu(event->globalPosition().toPoint());
}

void TForm1::OpenMenu(QPoint globalAt) {
    if (popupMenu_) popupMenu_->popup(globalAt);
}

void TForm1::FormClose() {
    core_->Sound.LiberaSuoni();
}

void TForm1::closeEvent(QCloseEvent* event) {
    Handle([&] { FormClose(); });
    event->accept();
    if (onClosed) onClosed();
}

} // namespace kb
