#pragma once

namespace kb {

class TForm1;
class TSplashForm;

// The windows as assistive technology (a screen reader, through AT-SPI on Linux) reads them.
// Names and descriptions are set on the widgets; the front panel's spots get interfaces of their
// own, made only when something asks for them, so that a run with no such technology pays
// nothing more than the strings.

// Every control of the launcher named and described.
void DescribeLauncher(TSplashForm& launcher);
// The device's window described, and its front-panel spots named: the buttons by their labels,
// described by their hints, the four working ones pressed by the technology's press action; the
// screen read as what its readout shows.
void DescribeDevice(TForm1& form1);
// After the device's screen has changed: tells the technology when the readout says something
// new, as an announcement a screen reader speaks. Nothing before PLAY, and nothing at all while
// no technology is listening.
void AnnounceReadout(const TForm1& form1);
// PLAY has brought the device on screen: its window shows now, its description begins with
// the reading, and the reading's changes are told from there.
void DeviceCameOnScreen(TForm1& form1);

} // namespace kb
