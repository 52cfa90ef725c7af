#include "app/main_window.h"

#include "app/accessibility.h"
#include "app/design_faces.h"
#include "app/desktop_repeat.h"
#include "app/panel_keys_qt.h"
#include "app/virtual_keys.h"
#include "app/x11_sync_request.h"
#include "device/zoom.h"
#include "screen/changed_area.h"
#include "screen/compositor.h"

#include <QAction>
#include <QActionEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace kb {
namespace {

constexpr int kWidth = zoom::kDeviceWidth;
constexpr int kHeight = zoom::kDeviceHeight;
// How long an X window manager may take to answer a move of the window, in ms.
constexpr int kPlacementAnswer = 400;
// Strips of the changed area (see ChangedArea): about 30 pixels high at 1x.
constexpr int kRepaintStrips = 20;
// When the device is drawn again after PLAY, in ms.
constexpr int kSettlingRepaints[] = {250, 1000, 3000};

// A mask of one pixel outside the window: no pixel of it is shown and no input lands on it.
QRegion Nowhere() {
    return QRegion(-1, -1, 1, 1);
}

bool OnPlatform(const char* name) {
    return QGuiApplication::platformName() == QLatin1String(name);
}

QRegion RegionOf(const std::vector<Rect>& bands) {
    QRegion region;
    for (const Rect& r : bands) region += QRect(r.x, r.y, r.w, r.h);
    return region;
}

QRect Scaled(const QRect& box, int factor) {
    const Rect r = zoom::Scaled(Rect{box.x(), box.y(), box.width(), box.height()}, factor);
    return {r.x, r.y, r.w, r.h};
}

// What to paint again after the boxes changed, gathered in time linear in the boxes.
QRegion Repainted(const std::vector<Rect>& changes) {
    ChangedArea area(kWidth, kHeight, kRepaintStrips);
    for (const Rect& r : changes) area.Add(r);
    // Boxes that lie one below the other: each is added at the region's end.
    return RegionOf(area.Boxes());
}

QRegion Scaled(const QRegion& region, int factor) {
    if (factor == 1) return region;
    QRegion scaled;
    for (const QRect& r : region) scaled += Scaled(r, factor);
    return scaled;
}

// The 1x boxes whose picture covers `area`, given at `factor`.
QRegion Covering(const QRegion& area, int factor) {
    if (factor == 1) return area;
    QRegion covering;
    for (const QRect& a : area) {
        const Rect r = zoom::Covering(Rect{a.x(), a.y(), a.width(), a.height()}, factor);
        covering += QRect(r.x, r.y, r.w, r.h);
    }
    return covering;
}

QPoint Unscaled(QPoint at, int factor) {
    return {zoom::Unscaled(at.x(), factor), zoom::Unscaled(at.y(), factor)};
}

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

MouseButtons ButtonsOf(Qt::MouseButtons held) {
    MouseButtons buttons = 0;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held.testFlag(b)) buttons |= ButtonBit(ButtonOf(b));
    return buttons;
}

} // namespace

TForm1::TForm1(Device& device, std::optional<std::vector<Rect>> outline, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), device_(device) {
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
    QFont font(ControlFamily());
    font.setPixelSize(11);
    setFont(font);
    move(-400, 0);
    device_.SetKeyRepeat(DesktopRepeat());
    device_.onExit = [this] { close(); };

    // The outline is read while the window is built, before its creation handler runs.
    if (outline) {
        outline_ = RegionOf(*outline) & QRegion(0, 0, kWidth, kHeight);
        shaped_ = true;
    } else {
        outline_ = QRegion(0, 0, kWidth, kHeight);
    }
    // Off the screen is not enough: a window manager may pull the window partly onto it, and a
    // Wayland compositor places it where it likes. Until PLAY the window has no pixel and takes
    // no input. On X it is not even painted, which spares its window buffer until then; on
    // Wayland, where the mask is only the input region and a window shows once it has been
    // painted, it paints nothing.
    setMask(Nowhere());
    if (!OnPlatform("wayland")) setUpdatesEnabled(false);

    // The menu opens when the right button is released, over any part of the device.
    setContextMenuPolicy(Qt::PreventContextMenu);
    WireHotspots();
    DescribeDevice(*this);
}

TForm1::~TForm1() {
    device_.onExit = nullptr;
}

void TForm1::WireHotspots() {
    for (const HotspotSpec& spec : Hotspots()) {
        auto* spot = new Hotspot(spec, this);
        spot->setContextMenuPolicy(Qt::PreventContextMenu);
        hotspots_.emplace(std::string(spec.name), spot);
        const std::string_view name = spec.name;
        connect(
            spot, &Hotspot::pressed, this,
            [this, name](Qt::MouseButton button, QPoint at, QPoint global, Qt::MouseButtons held) {
                MousePressed(name, button, at, global, held);
            });
        connect(spot, &Hotspot::released, this,
                [this, name](Qt::MouseButton button, QPoint global, Qt::MouseButtons held) {
                    MouseReleased(name, button, global, held);
                });
        connect(spot, &Hotspot::moved, this, [this, name](Qt::MouseButtons held, QPoint global) {
            MouseMoved(name, held, global);
        });
    }
}

Hotspot* TForm1::HotspotNamed(std::string_view name) const {
    const auto it = hotspots_.find(name);
    return it == hotspots_.end() ? nullptr : it->second;
}

void TForm1::Settle() {
    const std::vector<Rect> changes = device_.TakeChanges();
    // Until the picture is first wanted there is none to keep up to date.
    if (!image_.isNull())
        for (const Rect& r : changes) Composite(device_.Core().Segments, composite_, r);
    if (std::all_of(changes.begin(), changes.end(), [](const Rect& r) { return r.Empty(); }))
        return;
    if (updatesEnabled()) update(Scaled(Repainted(changes), zoom_));
    AnnounceReadout(*this);
}

void TForm1::LeaveUnpainted() {
    unpainted_ = true;
    setUpdatesEnabled(false);
}

const QImage& TForm1::Frame() const {
    if (image_.isNull()) {
        composite_ = Picture(kWidth, kHeight);
        Composite(device_.Core().Segments, composite_);
        // Every pixel of the device is opaque, so premultiplied is the same picture, and the
        // form the painter draws without converting.
        image_ = QImage(reinterpret_cast<uchar*>(composite_.pixels.data()), kWidth, kHeight,
                        kWidth * 4, QImage::Format_ARGB32_Premultiplied);
    }
    return image_;
}

void TForm1::DrawDevice(QPainter& painter, const QRegion& area) const {
    // Rectangle by rectangle, each a plain copy (every pixel of the device is opaque): clipped
    // to the outline's region instead, the painter blends span by span and hands large areas
    // to a pool of helper threads.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage& frame = Frame();
    const QRegion shown = area & outline_;
    for (const QRect& r : shown) painter.drawImage(r.topLeft(), frame, r);
}

QImage TForm1::Shot() const {
    QImage shot(kWidth * zoom_, kHeight * zoom_, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.scale(zoom_, zoom_);
    DrawDevice(p, QRegion(0, 0, kWidth, kHeight));
    p.end();
    // Every pixel is opaque or wholly transparent, the same in either form.
    shot.reinterpretAsFormat(QImage::Format_ARGB32);
    return shot;
}

void TForm1::paintEvent(QPaintEvent* event) {
    // Transparent until PLAY.
    if (!onScreen_) return;
    QPainter p(this);
    // Nearest-neighbour scaling keeps the pixel art sharp on scaled screens.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.scale(zoom_, zoom_);
    DrawDevice(p, Covering(event->region(), zoom_));
}

QRect TForm1::AvailableArea() const {
    if (availableArea) return availableArea();
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    return on ? on->availableGeometry() : QRect(0, 0, kWidth, kHeight);
}

void TForm1::RestoreZoom() {
    const QRect area = AvailableArea();
    ApplyZoom(std::min(device_.StoredZoom(), zoom::LargestFitting(area.width(), area.height())));
}

void TForm1::SetZoom(int factor) {
    device_.StoreZoom(factor);
    ApplyZoom(factor);
}

void TForm1::ApplyZoom(int factor) {
    if (factor == zoom_) return;
    const QRect was = geometry();
    zoom_ = factor;
    setFixedSize(kWidth * zoom_, kHeight * zoom_);
    for (const auto& [name, spot] : hotspots_) {
        const Rect box = zoom::Scaled(spot->Spec().box, zoom_);
        spot->setGeometry(box.x, box.y, box.w, box.h);
    }
    if (onScreen_ && shaped_) setMask(Scaled(outline_, zoom_));
    update();
    // Until PLAY the window stays where nothing of it shows.
    if (!onScreen_) return;
    const QRect area = AvailableArea();
    // Grown and shrunk by the same amount on each side, so that - undoes + exactly.
    const QRect now(was.x() - (width() - was.width()) / 2, was.y() - (height() - was.height()) / 2,
                    width(), height());
    const auto within = [](int at, int length, int from, int room) {
        return length >= room ? from : std::clamp(at, from, from + room - length);
    };
    const QPoint to(within(now.x(), now.width(), area.x(), area.width()),
                    within(now.y(), now.height(), area.y(), area.height()));
    if (to != pos()) move(to);
}

void TForm1::ZoomKey(const QKeyEvent& event) {
    int step = 0;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the + key of layouts that put + on Shift
        step = 1;
        break;
    case Qt::Key_Minus:
        step = -1;
        break;
    default:
        return;
    }
    // One step a press: a held key does not run on to the largest.
    if (event.isAutoRepeat()) return;
    const QRect area = AvailableArea();
    const int factor =
        zoom::Stepped(zoom_, step, zoom::LargestFitting(area.width(), area.height()));
    if (factor != zoom_) SetZoom(factor);
}

void TForm1::FormActivate() {
    if (!device_.FirstActivation()) return;
    // Where the window is first activated by PLAY (on Wayland, where it is first shown then),
    // the launcher is not shown again: PLAY has hidden it for good.
    if (splash && !onScreen_) {
        splash->show();
        splash->raise();
        splash->activateWindow();
    }
}

void TForm1::ShowUntilPlay() {
    // The keyboard must be the launcher's until PLAY, and some desktops give it to the last
    // window shown whatever a program asks: on X the window is shown before the launcher. A
    // Wayland window cannot be kept off the screen: there PLAY shows it first.
    if (OnPlatform("wayland")) return;
    LeaveOutSyncRequests(*this);
    show();
    activateWindow();
}

void TForm1::ComeOnScreen(QPoint at) {
    onScreen_ = true;
    setUpdatesEnabled(!unpainted_);
    if (shaped_)
        setMask(Scaled(outline_, zoom_));
    else
        clearMask();
    // A new mask repaints nothing by itself.
    update();
    move(at);
    if (!isVisible()) show();
    if (onComeOnScreen) onComeOnScreen();
    // Without a screen there is nothing to bring forward.
    if (OnPlatform("offscreen")) return;
    raise();
    activateWindow();
    // An X window manager that moves a mapped window answers with the window's new place; one
    // that leaves it where it is says nothing, and places a window only when it is mapped.
    if (OnPlatform("xcb") && isVisible() && windowHandle()) {
        placing_ = at;
        windowHandle()->installEventFilter(this);
        QTimer::singleShot(kPlacementAnswer, this, [this] {
            if (placing_) MapAnew(*placing_);
        });
        // A compositing window manager that is slow with its work may take the window's new
        // shape only after the first frames, and drop their pixels (mutter under load showed
        // the device empty, its shadow alone): the whole device is drawn again a few times
        // while it settles. A device at rest has nothing else to draw.
        for (const int ms : kSettlingRepaints) QTimer::singleShot(ms, this, [this] { update(); });
    }
}

void TForm1::MapAnew(QPoint at) {
    placing_.reset();
    placedByWindowManager_ = true;
    hide();
    // Some place a window only where it was made (Weston's XWayland): a new one is made there.
    destroy();
    move(at);
    LeaveOutSyncRequests(*this);
    show();
    raise();
    activateWindow();
}

void TForm1::actionEvent(QActionEvent* event) {
    // The menu's keys are taken by the toolkit before the window sees them: their shortcut
    // events are watched instead.
    if (event->type() == QEvent::ActionAdded)
        event->action()->installEventFilter(this);
    else if (event->type() == QEvent::ActionRemoved)
        event->action()->removeEventFilter(this);
    QWidget::actionEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Move) placing_.reset();
    // A key the menu takes is a press all the same: it stops a held key's repeat, before its
    // item acts. No key of the device is a menu key, so the game sees nothing of it.
    if (event->type() == QEvent::Shortcut && watched != windowHandle()) {
        device_.KeyDown(-1, 0);
        Settle();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void TForm1::focusOutEvent(QFocusEvent* event) {
    // The keyboard has gone elsewhere: to another window, or to the pop-up menu, which takes it
    // while the window stays active. The keys held then are released.
    device_.ReleaseKeys();
    Settle();
    QWidget::focusOutEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const auto code = VirtualKeyOfQtKey(event->key());
    const PanelKeyMeaning panel = panelKeys_ ? PanelKeyMeaningOf(*event) : PanelKeyMeaning{};
    // The platform's repeats are dropped: the program makes its own, and a front-panel button
    // is held, not pressed again.
    if (event->isAutoRepeat() && ((code && IsGameKey(*code)) || panel.button || panel.opensMenu))
        return;
    // To the device a zoom key is a key it does not read, as before there was a zoom.
    device_.KeyDown(code.value_or(-1), event->nativeScanCode());
    if (panel.button) device_.PanelKeyDown(*panel.button);
    Settle();
    ZoomKey(*event);
    if (panel.opensMenu) OpenMenuFromKeyboard();
    QWidget::keyPressEvent(event);
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    const auto code = VirtualKeyOfQtKey(event->key());
    if (event->isAutoRepeat() || !code) return;
    device_.KeyUp(*code, event->nativeScanCode());
    if (panelKeys_)
        if (const auto button = PanelKeyMeaningOf(*event).button) device_.PanelKeyUp(*button);
    Settle();
}

void TForm1::OpenMenuFromKeyboard() {
    // As a right click opens nothing while a front-panel button is held, and only on the device.
    if (!onScreen_ || !popupMenu_ ||
        !device_.MenuKeyMayOpen(ButtonsOf(QGuiApplication::mouseButtons())))
        return;
    popupMenu_->popup(mapToGlobal(rect().center()));
}

void TForm1::MousePressed(std::string_view control, Qt::MouseButton button, QPoint at,
                          QPoint globalAt, Qt::MouseButtons held) {
    at = Unscaled(at, zoom_);
    const Device::MouseOutcome outcome =
        device_.MouseDown(control, ButtonOf(button), {at.x(), at.y()}, ButtonsOf(held));
    Settle();
    if (!outcome.grabsPicture) return;
    systemMoveStarted_ = false;
    dragOffset_ = globalAt - pos();
    StartSystemMove(button, held);
}

void TForm1::MouseReleased(std::string_view control, Qt::MouseButton button, QPoint globalAt,
                           Qt::MouseButtons held) {
    const Device::MouseOutcome outcome =
        device_.MouseUp(control, ButtonOf(button), ButtonsOf(held));
    Settle();
    if (outcome.opensMenu && popupMenu_) popupMenu_->popup(globalAt);
}

void TForm1::StartSystemMove(Qt::MouseButton button, Qt::MouseButtons held) {
    // Where windows may not place themselves, the compositor or window manager moves the
    // window for us, by the pointer's travel since the press. It is asked at the press: asked at
    // the first motion, some compositors (KWin, sway) count their move from there, and the
    // device lags the pointer by that first motion.
    if (button != Qt::LeftButton || held != Qt::MouseButtons(Qt::LeftButton)) return;
    if (!(OnPlatform("wayland") || placedByWindowManager_) || !windowHandle()) return;
    systemMoveStarted_ = windowHandle()->startSystemMove();
}

void TForm1::MouseMoved(std::string_view control, Qt::MouseButtons held, QPoint globalAt) {
    if (!device_.MouseMove(control, ButtonsOf(held)).dragsPicture) return;
    if (systemMoveStarted_ || OnPlatform("wayland")) return;
    // From global points, so that a move the window manager has not made yet counts for nothing.
    const QPoint to = globalAt - dragOffset_;
    if (to != pos()) move(to);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    MousePressed(Device::kPicture, event->button(), event->position().toPoint(),
                 event->globalPosition().toPoint(), event->buttons());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    MouseMoved(Device::kPicture, event->buttons(), event->globalPosition().toPoint());
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    MouseReleased(Device::kPicture, event->button(), event->globalPosition().toPoint(),
                  event->buttons());
}

void TForm1::FormClose() {
    device_.Close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    Settle();
    event->accept();
    closed_ = true;
    if (onClosed) onClosed();
}

} // namespace kb
