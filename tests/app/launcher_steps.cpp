/*
 * Drives the sound list and PLAY for the launcher's tests; Pick emits activated itself, because
 * setCurrentIndex changes the entry without raising that signal.
 */
#include "launcher_steps.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace kb::test {

void Pick(TSplashForm& splash, const char* entry) {
    const int index = splash.CB_Sound->findText(QString::fromLatin1(entry), Qt::MatchExactly);
    ASSERT_GE(index, 0) << entry;
    splash.CB_Sound->setCurrentIndex(index);
    emit splash.CB_Sound->activated(index);
}

void ClickPlay(TSplashForm& splash) {
    QTest::mouseClick(splash.Puls_Play, Qt::LeftButton);
}

} // namespace kb::test
