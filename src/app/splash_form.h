#pragma once

#include "app/desktop_services.h"
#include "device/launcher_actions.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractNativeEventFilter;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace kb {

class TForm1;
class TAboutForm;

// The launcher: program information, the choice of sound output and PLAY. It also owns the
// main window's pop-up menu, whose shortcuts act in the main window only. Of the device it
// reaches only what a launcher may do; of the main window, where it stands and its coming on
// screen.
class TSplashForm final : public QWidget {
    Q_OBJECT
public:
    // The launcher shows itself at once, centred on the screen. `picture` is Im_Piccina's,
    // decoded; a null one leaves the box black.
    TSplashForm(TForm1& form1, LauncherActions& device, DesktopServices desktop, QImage picture);
    ~TSplashForm() override;

    // The entries of CB_Sound, in the order of the stored SoundMode numbers.
    static constexpr const char* kWindowsMM = "Windows MM";
    static constexpr const char* kDirectSound = "DirectSound";
    static constexpr const char* kNoSound = "(no sound)";

    QLabel* Im_Piccina = nullptr;
    QLabel* La_Title = nullptr;
    QLabel* La_Version = nullptr;
    QLabel* La_Released = nullptr;
    QLabel* La_Email = nullptr;
    QLabel* La_Http = nullptr;
    QLabel* La_Dedicated = nullptr;
    QLabel* La_Inventor = nullptr;
    QLabel* La_Sound = nullptr;
    QPushButton* Puls_Play = nullptr;
    QComboBox* CB_Sound = nullptr;

    QMenu* PM_Menu = nullptr;
    QAction* PM_1About = nullptr;
    QAction* PM_2N1 = nullptr;
    QAction* PM_3Readme = nullptr;
    QAction* PM_4Whatsnew = nullptr;
    QAction* PM_5N2 = nullptr;
    QAction* PM_6Instruct = nullptr;
    QAction* PM_7N3 = nullptr;
    QAction* PM_8Hiscore = nullptr;
    QAction* PM_9N4 = nullptr;
    QAction* PM_10Exit = nullptr;

    // The About box, built when first asked for; set before the message loop starts.
    std::function<TAboutForm&()> aboutForm;
    // Told when PLAY may come soon: the pointer is over it, or it is held down.
    std::function<void()> playNear;

public slots:
    void FormCreate();
    void CB_SoundChange();
    void Puls_PlayClick();
    void La_EmailClick();
    void La_HttpClick();
    void PM_1AboutClick();
    void PM_3ReadmeClick();
    void PM_4WhatsnewClick();
    void PM_6InstructClick();
    void PM_8HiscoreClick();
    void PM_10ExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool played_ = false;
    void BuildControls(QImage picture);
    void BuildMenu();
    void CentreOnScreen();

    TForm1& form1_;
    LauncherActions& device_;
    DesktopServices desktop_;
    bool centred_ = false;
    // The window manager's frame around the launcher when it was last centred.
    QMargins centredIn_;
    std::unique_ptr<QAbstractNativeEventFilter> destroyed_;
};

} // namespace kb
