#include "app/main_window.h"

#include "app/accessibility.h"
#include "app/design_faces.h"
#include "app/desktop_repeat.h"
#include "app/panel_keys_qt.h"
#include "app/virtual_keys.h"
#include "app/x11_out_of_reach.h"
#include "app/x11_sync_request.h"
#include "device/zoom.h"
#include "screen/changed_area.h"
#include "screen/compositor.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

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

QRect QRectOf(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The window pixels that belong to `region` (1x) at `factor`.
QRegion Scaled(const QRegion& region, double factor) {
    if (factor == 1) return region;
    QRegion scaled;
    for (const QRect& r : region)
        scaled += QRectOf(zoom::Scaled(Rect{r.x(), r.y(), r.width(), r.height()}, factor));
    return scaled;
}

QSize ShownSize(double factor) {
    const zoom::Size size = zoom::Shown(factor);
    return {size.width, size.height};
}

// The largest size, in hundredths, at which the whole device fits `area`.
double LargestWithin(QSize area) {
    const double across = static_cast<double>(area.width()) / kWidth;
    const double down = static_cast<double>(area.height()) / kHeight;
    double factor =
        std::clamp(std::floor(std::min(across, down) * 100) / 100, zoom::kSmallest, zoom::kLargest);
    while (factor > zoom::kSmallest &&
           (ShownSize(factor).width() > area.width() || ShownSize(factor).height() > area.height()))
        factor -= 0.01;
    return std::max(std::round(factor * 100) / 100, zoom::kSmallest);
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
    shownOutline_ = outline_;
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
        connect(spot, &Hotspot::pressed, this,
                [this, name, spot](Qt::MouseButton button, QPoint at, QPoint global,
                                   Qt::MouseButtons held) {
                    MousePressed(name, button, spot->pos() + at, global, held);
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
    // What to paint again, gathered in time linear in the boxes: the window's pixels each
    // changed box reaches, in strips of the window.
    ChangedArea area(width(), height(), kRepaintStrips);
    for (const Rect& r : device_.TakeChanges()) {
        const QRect reached = Redraw(r);
        area.Add(Rect{reached.x(), reached.y(), reached.width(), reached.height()});
    }
    if (area.Empty()) return;
    if (updatesEnabled()) update(RegionOf(area.Boxes()));
    AnnounceReadout(*this);
}

void TForm1::LeaveUnpainted() {
    unpainted_ = true;
    setUpdatesEnabled(false);
}

QRect TForm1::Redraw(const Rect& changed) const {
    // Until a picture is first wanted there is none to keep up to date: the 1x one until the
    // first paint, the one at the size until the first paint at that size.
    if (!image_.isNull()) Composite(device_.Core().Segments, composite_, changed);
    if (image_.isNull() || (zoom_ != 1 && scaledImage_.isNull()))
        return QRectOf(zoom::Scaled(changed, zoom_)).translated(origin_);
    if (zoom_ == 1) return QRectOf(changed).translated(origin_);
    // Only what the changed box reaches is made again, so that a tick costs what it changes.
    const Rect reach = scaler_->Reach(changed);
    scaler_->Draw(composite_, scaledPicture_, reach);
    return QRectOf(reach).translated(origin_);
}

const QImage& TForm1::Frame() const {
    // Every pixel of the device is opaque, so premultiplied is the same picture, and the form
    // the painter draws without converting.
    const auto imageOf = [](Picture& picture) {
        return QImage(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width,
                      picture.height, picture.width * 4, QImage::Format_ARGB32_Premultiplied);
    };
    if (image_.isNull()) {
        composite_ = Picture(kWidth, kHeight);
        Composite(device_.Core().Segments, composite_);
        image_ = imageOf(composite_);
    }
    if (zoom_ == 1) return image_;
    if (scaledImage_.isNull()) {
        const zoom::Size size = zoom::Shown(zoom_);
        scaler_.emplace(kWidth, kHeight, size.width, size.height);
        scaledPicture_ = Picture(size.width, size.height);
        scaler_->Draw(composite_, scaledPicture_, {0, 0, size.width, size.height});
        scaledImage_ = imageOf(scaledPicture_);
    }
    return scaledImage_;
}

void TForm1::DrawDevice(QPainter& painter, const QRegion& area) const {
    // Rectangle by rectangle, each a plain copy (every pixel of the device is opaque): clipped
    // to the outline's region instead, the painter blends span by span and hands large areas
    // to a pool of helper threads.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage& frame = Frame();
    const QRegion shown = area & shownOutline_;
    for (const QRect& r : shown) painter.drawImage(r.topLeft(), frame, r.translated(-origin_));
}

QImage TForm1::Shot() const {
    const QSize size = ShownSize(zoom_);
    QImage shot(size, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    QPainter p(&shot);
    p.translate(-origin_);
    DrawDevice(p, QRegion(QRect(origin_, size)));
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
    if (fullScreen_) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region() - shownOutline_) p.fillRect(r, Qt::black);
    }
    DrawDevice(p, event->region());
}

QRect TForm1::AvailableArea() const {
    if (availableArea) return availableArea();
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    return on ? on->availableGeometry() : QRect(0, 0, kWidth, kHeight);
}

QRect TForm1::ScreenArea() const {
    if (screenArea) return screenArea();
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    return on ? on->geometry() : QRect(0, 0, kWidth, kHeight);
}

void TForm1::RestoreZoom() {
    const QRect area = AvailableArea();
    // Shrunk to what fits, but below 1x only by the player's own choice: a screen that showed
    // the device before there were smaller sizes shows it as before.
    const double fits = std::max(1.0, zoom::LargestFitting(area.width(), area.height()));
    ApplyZoom(std::min(device_.StoredZoom(), fits));
}

void TForm1::SetZoom(double factor) {
    device_.StoreZoom(factor);
    // The full screen keeps its size; the window takes the new one when it leaves it.
    if (fullScreen_)
        normalZoom_ = factor;
    else
        ApplyZoom(factor);
}

void TForm1::Lay(double factor, QPoint origin) {
    zoom_ = factor;
    origin_ = origin;
    // The picture at the new size is made when it is next wanted.
    scaler_.reset();
    scaledImage_ = QImage();
    scaledPicture_ = Picture();
    for (const auto& [name, spot] : hotspots_)
        spot->setGeometry(QRectOf(zoom::Scaled(spot->Spec().box, zoom_)).translated(origin_));
    shownOutline_ = Scaled(outline_, zoom_).translated(origin_);
}

void TForm1::Reshape() {
    // Until PLAY the window keeps its mask of nothing.
    if (!onScreen_) return;
    if (shaped_ && !fullScreen_)
        setMask(shownOutline_);
    else
        clearMask();
}

void TForm1::MaskAgainOnWayland() {
    // Qt's Wayland window sets the mask once more when its surface takes its role, then in the
    // toolkit's own pixels, not the screen's: under QT_SCALE_FACTOR=2 only the top-left quarter
    // of the window would take the mouse. Set anew once the window is shown, it is converted as
    // every other mask is.
    if (!OnPlatform("wayland") || !shaped_ || fullScreen_) return;
    setMask(Nowhere());
    setMask(shownOutline_);
}

void TForm1::ApplyZoom(double factor) {
    if (factor == zoom_) return;
    const QRect was = geometry();
    Lay(factor, {});
    setFixedSize(ShownSize(zoom_));
    Reshape();
    update();
    // Until PLAY the window stays where nothing of it shows.
    if (!onScreen_) return;
    if (OnPlatform("wayland") && isVisible()) {
        // A Wayland compositor places a window itself, and keeps the corner of one it has
        // placed while it grows: the window at its new size is shown anew, for the compositor
        // to place whole on the screen.
        hide();
        show();
        MaskAgainOnWayland();
        raise();
        activateWindow();
        return;
    }
    const QRect area = AvailableArea();
    // The middle the last zoom kept, while the window is where that zoom put it: rounded to
    // whole pixels step by step, it would wander, and - would not undo +.
    QPointF middle(was.x() + was.width() / 2.0, was.y() + was.height() / 2.0);
    if (zoomedTo_ && zoomedTo_->first == was.topLeft()) middle = zoomedTo_->second;
    const auto within = [](double mid, int length, int from, int room) {
        const int at = static_cast<int>(std::lround(mid - length / 2.0));
        return length >= room ? from : std::clamp(at, from, from + room - length);
    };
    const QPoint to(within(middle.x(), width(), area.x(), area.width()),
                    within(middle.y(), height(), area.y(), area.height()));
    // Where the screen's edge moved the window, its middle is where it is now.
    const auto kept = [](double mid, int at, int length) {
        return std::lround(mid - length / 2.0) == at ? mid : at + length / 2.0;
    };
    zoomedTo_.emplace(
        to, QPointF(kept(middle.x(), to.x(), width()), kept(middle.y(), to.y(), height())));
    if (to != pos()) move(to);
}

void TForm1::SetFullScreen(bool on) {
    if (on == fullScreen_ || !onScreen_) return;
    if (on) {
        normalAt_ = pos();
        normalZoom_ = zoom_;
        const QRect whole = ScreenArea();
        const double factor = LargestWithin(whole.size());
        const QSize size = ShownSize(factor);
        fullScreen_ = true;
        Lay(factor, {(whole.width() - size.width()) / 2, (whole.height() - size.height()) / 2});
        setFixedSize(whole.size());
        Reshape();
        move(whole.topLeft());
        showFullScreen();
    } else {
        fullScreen_ = false;
        Lay(normalZoom_, {});
        setFixedSize(ShownSize(zoom_));
        Reshape();
        showNormal();
        move(normalAt_);
    }
    update();
}

QPoint TForm1::ShownIn(const QWidget* control, std::optional<QPoint> device) const {
    const auto* spot = qobject_cast<const Hotspot*>(control);
    const Rect box = spot ? spot->Spec().box : Rect{0, 0, kWidth, kHeight};
    const QPoint at = device.value_or(QPoint(box.w / 2, box.h / 2));
    const zoom::WindowPoint shown = zoom::FirstShown({box.x + at.x(), box.y + at.y()}, zoom_);
    return QPoint(shown.x, shown.y) + origin_ - (spot ? spot->pos() : QPoint());
}

Point TForm1::DevicePointOf(std::string_view control, QPoint windowPoint) const {
    const QPoint at = windowPoint - origin_;
    const zoom::WindowPoint device = zoom::DevicePoint({at.x(), at.y()}, zoom_);
    const Hotspot* spot = HotspotNamed(control);
    const Rect from = spot ? spot->Spec().box : Rect{};
    return {device.x - from.x, device.y - from.y};
}

void TForm1::ZoomKey(const QKeyEvent& event) {
    // One step a press: a held key does not run on.
    if (event.isAutoRepeat()) return;
    if (event.key() == Qt::Key_F11) {
        SetFullScreen(!fullScreen_);
        return;
    }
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
    // The full screen's size is the screen's.
    if (fullScreen_) return;
    const QRect area = AvailableArea();
    const double factor =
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
    // Shown, it still takes no keyboard and is offered nowhere until PLAY.
    KeepOutOfReach(*this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
}

void TForm1::ComeOnScreen(QPoint at) {
    if (beforeComingOnScreen) std::exchange(beforeComingOnScreen, nullptr)();
    onScreen_ = true;
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    BringWithinReach(*this);
    setUpdatesEnabled(!unpainted_);
    Reshape();
    // A new mask repaints nothing by itself.
    update();
    move(at);
    if (!isVisible()) {
        show();
        MaskAgainOnWayland();
    }
    if (onComeOnScreen) onComeOnScreen();
    DeviceCameOnScreen(*this);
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
    // A desktop that hands the keyboard to a window that takes none (a client forcing the X
    // focus) hands it back to the launcher: before PLAY the device has no keys.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !onScreen_ && splash &&
        splash->isVisible() && OnPlatform("xcb")) {
        splash->activateWindow();
        return QWidget::changeEvent(event);
    }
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
    // A window shown anew on Wayland (a zoom) may have the keyboard while the toolkit's active
    // window stays none: its keys reach it, but not its menu's shortcuts (Esc).
    if (OnPlatform("wayland") && QApplication::activeWindow() != this) {
        QApplication::setActiveWindow(this);
        if (TriggerShortcut(*event)) return;
    }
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

bool TForm1::TriggerShortcut(const QKeyEvent& event) {
    const QKeySequence keys(event.keyCombination());
    for (QAction* action : actions()) {
        if (!action->isEnabled() || action->shortcut() != keys) continue;
        // As for a shortcut the toolkit delivers (see eventFilter).
        device_.KeyDown(-1, 0);
        Settle();
        action->trigger();
        return true;
    }
    return false;
}

void TForm1::OpenMenuFromKeyboard() {
    // As a right click opens nothing while a front-panel button is held, and only on the device.
    if (!onScreen_ || !popupMenu_ ||
        !device_.MenuKeyMayOpen(ButtonsOf(QGuiApplication::mouseButtons())))
        return;
    popupMenu_->popup(mapToGlobal(rect().center()));
}

void TForm1::MousePressed(std::string_view control, Qt::MouseButton button, QPoint windowPoint,
                          QPoint globalAt, Qt::MouseButtons held) {
    const Device::MouseOutcome outcome = device_.MouseDown(
        control, ButtonOf(button), DevicePointOf(control, windowPoint), ButtonsOf(held));
    Settle();
    // The full screen does not move.
    if (!outcome.grabsPicture || fullScreen_) return;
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
    if (systemMoveStarted_ || fullScreen_ || OnPlatform("wayland")) return;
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
