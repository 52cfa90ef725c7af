#pragma once

#include "app/hotspot.h"
#include "device/device.h"
#include "screen/picture.h"
#include "screen/sharp_scaler.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QMenu;
class QKeyEvent;
class QPainter;

namespace kb {

// The main window: the picture of the device cut to its outline, painted from the device's
// const view, with the front panel's hotspots over it. It hands the device the window's events
// (keys, the mouse over the picture and the hotspots) and does what the device cannot: paint,
// move the window for a drag, open the menu, come on screen at PLAY.
class TForm1 final : public QWidget {
    Q_OBJECT
public:
    // The outline, when there is one; without it the window stays rectangular.
    TForm1(Device& device, std::optional<std::vector<Rect>> outline, QWidget* parent = nullptr);
    ~TForm1() override;

    const GameCore& Core() const { return device_.Core(); }
    const GameKeys& Keys() const { return device_.Keys(); }
    Hotspot* HotspotNamed(std::string_view name) const;

    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    // Whether the keys of the front panel and of the menu act (device/panel_keys.h); they do
    // unless turned off.
    void SetPanelKeys(bool on) { panelKeys_ = on; }
    // Told when the window has closed: the program ends.
    std::function<void()> onClosed;
    // Told when PLAY has brought the device on screen.
    std::function<void()> onComeOnScreen;
    // Told when PLAY is about to bring the device on screen, before anything of it is drawn.
    std::function<void()> beforeComingOnScreen;

    // Repaints the boxes whose look changed since the last time.
    void Settle();
    // For a window no one sees (the simulator's): it is never painted, PLAY included, and
    // Shot() still draws the device as it stands.
    void LeaveUnpainted();
    // The window's picture as it is shown: transparent outside the outline.
    QImage Shot() const;
    // At 1x; the window's mask is this at the zoom in force.
    const QRegion& Outline() const { return outline_; }

    // The device at `factor` (see device/zoom.h), drawn sharp (screen/sharp_scaler.h): the
    // picture, the outline and every hotspot grow with it, and input is handed to the device at
    // 1x. On screen the window keeps its centre where it can and stays within the available
    // area. The factor is stored.
    void SetZoom(double factor);
    double Zoom() const { return zoom_; }
    // PLAY shows the device at the stored zoom, or the largest that fits when that is smaller
    // (but not below 1x unless that was stored).
    void RestoreZoom();
    // The part of the screen windows may take; by default the window's screen's.
    std::function<QRect()> availableArea;
    // The whole screen, for the full-screen view; by default the window's screen's.
    std::function<QRect()> screenArea;
    // F11: the device alone on the screen, on black, at the largest size that fits it; again, the
    // window as it was. The window takes no drag there and has no outline.
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    // The window point, in `control`'s coordinates, that reaches the device at `device` (1x, in
    // the control's coordinates; by default the control's middle).
    QPoint ShownIn(const QWidget* control, std::optional<QPoint> device = std::nullopt) const;

    void FormActivate();

    // Shows the window, off the screen and without a pixel, as the program's start does just
    // before it shows the launcher: it takes no keyboard, cannot be activated and is in no
    // taskbar or pager until PLAY (x11_out_of_reach.h); on Wayland it stays hidden until PLAY.
    void ShowUntilPlay();
    // Until PLAY the device shows no pixel and takes no input, wherever the window manager has
    // put the window. PLAY brings it on screen at `at`, in front and active: where the window
    // manager places windows itself and leaves a mapped one where it is, the window is mapped
    // anew there, and from then on the window manager moves it when it is dragged.
    void ComeOnScreen(QPoint at);
    bool OnScreen() const { return onScreen_; }
    // The window has closed, and with it the run.
    bool Closed() const { return closed_; }

    // The launcher to show at the first activation.
    QWidget* splash = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FormClose();
    // Maps the window anew at `at`, in front and active, for a window manager that leaves a
    // mapped window where it is.
    void MapAnew(QPoint at);
    // The mouse over `control` (a hotspot's name, or the device picture), handed to the device;
    // then what it asks of the window: the drag of the picture, which puts the grabbed point
    // back under the pointer, and the menu.
    void MousePressed(std::string_view control, Qt::MouseButton button, QPoint windowPoint,
                      QPoint globalAt, Qt::MouseButtons held);
    void MouseReleased(std::string_view control, Qt::MouseButton button, QPoint globalAt,
                       Qt::MouseButtons held);
    void MouseMoved(std::string_view control, Qt::MouseButtons held, QPoint globalAt);
    // Where the desktop moves the window, a left press that may become a drag hands it the move.
    void StartSystemMove(Qt::MouseButton button, Qt::MouseButtons held);
    void WireHotspots();
    // The + and - keys step the zoom, F11 turns the full screen on and off.
    void ZoomKey(const QKeyEvent& event);
    void ApplyZoom(double factor);
    // The device at `factor` with its top-left corner at `origin` in the window.
    void Lay(double factor, QPoint origin);
    void Reshape();
    void MaskAgainOnWayland();
    QRect AvailableArea() const;
    QRect ScreenArea() const;
    // A point of the window, in the device's 1x pixels of `control`.
    Point DevicePointOf(std::string_view control, QPoint windowPoint) const;
    // The menu's item whose shortcut `event` is, triggered; whether there was one.
    bool TriggerShortcut(const QKeyEvent& event);
    // The menu key or Shift+F10: the pop-up menu at the device's centre.
    void OpenMenuFromKeyboard();

    Device& device_;
    // The device's picture as the window shows it, at the zoom, made when it is first wanted
    // (nothing shows it before PLAY) and kept up to date from then on.
    const QImage& Frame() const;
    // Brings the picture at the zoom up to date within `changed`, a box of the 1x picture; gives
    // the window's pixels that changed.
    QRect Redraw(const Rect& changed) const;
    // The device's picture within `area` (window pixels), cut to the outline.
    void DrawDevice(QPainter& painter, const QRegion& area) const;
    mutable Picture composite_;
    mutable QImage image_; // shares composite_'s pixels
    // The picture at a zoom other than 1, and how it is made.
    mutable std::optional<SharpScaler> scaler_;
    mutable Picture scaledPicture_;
    mutable QImage scaledImage_; // shares scaledPicture_'s pixels
    QRegion outline_;
    // The outline at the zoom, where the device lies in the window.
    QRegion shownOutline_;
    double zoom_ = 1;
    // The device's top-left corner in the window: not the window's only in full screen.
    QPoint origin_;
    bool fullScreen_ = false;
    // Where the last zoom put the window, and the middle it kept there.
    std::optional<std::pair<QPoint, QPointF>> zoomedTo_;
    // The window's place and zoom before the full screen.
    QPoint normalAt_;
    double normalZoom_ = 1;
    bool shaped_ = false;
    bool onScreen_ = false;
    bool unpainted_ = false;
    bool closed_ = false;
    // Where PLAY put the window, until the window manager has moved it.
    std::optional<QPoint> placing_;
    // The window manager left the window where it was when PLAY moved it.
    bool placedByWindowManager_ = false;
    bool systemMoveStarted_ = false;
    QPoint dragOffset_; // the press's global point less the window's position
    QMenu* popupMenu_ = nullptr;
    bool panelKeys_ = true;
    std::map<std::string, Hotspot*, std::less<>> hotspots_;
};

} // namespace kb
