#pragma once

#include <cstdint>

// The device as the page (and the script driver under node) reaches it: a small C interface,
// exported from the WebAssembly module. Times are milliseconds on the timers' clock; the screen
// is 329 × 580 RGBA pixels, transparent outside the outline.
extern "C" {

// The front panel's controls and the device picture, as kb_control_at and kb_mouse name them.
enum KbControl {
    KB_GAMEA,
    KB_GAMEB,
    KB_TIME,
    KB_ACL,
    KB_ALARM,
    KB_MOVEMENT,
    KB_HIT,
    KB_SCREEN,
    KB_BASE
};
enum KbMouseAction { KB_MOUSE_DOWN, KB_MOUSE_UP, KB_MOUSE_MOVE };
enum KbMouseButton { KB_LEFT, KB_RIGHT, KB_MIDDLE };
// What kb_mouse answers: the menu opens (a release); the button is held already (a press); the
// press took the picture, which the moves with the left button held then drag (a page leaves
// the device where it is; the script driver keeps where the desktop's window would be).
enum KbMouseAnswer {
    KB_MOUSE_DONE = 0,
    KB_MOUSE_MENU = 1,
    KB_MOUSE_HELD_ALREADY = 2,
    KB_MOUSE_GRABS = 3,
    KB_MOUSE_DRAGS = 4
};
// The launcher's entries, in the order of the stored sound mode.
enum KbSoundEntry { KB_WINDOWS_MM, KB_DIRECTSOUND, KB_NO_SOUND };

// Builds the run from the picture pack (see picture_pack.h), the state of a device just
// reset; with `virtualClock`, the time of day moves only with the timers. False for a pack
// that does not read.
bool kb_start(const std::uint8_t* pack, int size, bool virtualClock);
// The virtual time of day from now on.
void kb_set_clock(int hour, int minute, int second, int millisecond);

double kb_now();
// The earliest due run, or -1 when none will run.
double kb_next_due();
// Real time: the clock reads `now`; every overdue timer runs once.
void kb_catch_up(double now);
// Virtual time runs `ms`: every run that falls due, in due order.
void kb_wait(double ms);

// A press or release of virtual key `code` (-1: a key the device does not read) by physical key
// `physical`.
void kb_key(bool down, int code, unsigned physical);
void kb_key_repeat(int code);
// The keyboard went elsewhere: held keys are released.
void kb_release_keys();
// The program's own repeats of a held game key; a delay of 0 sends none.
void kb_set_repeat(int delay, int every);
// Field 0 (the delay) or 1 (the period) of the desktop's usual repeat, in ms.
int kb_usual_repeat(int field);

// The state of control `control` (a PadControl of pad_mapping.h, by its number) on game
// controller `pad`: a button's 0 or 1, the stick's -32768 to 32767; the game sees only what
// changes its meaning. kb_pad_removed releases what a controller that has gone held.
void kb_pad(int pad, int control, int value);
void kb_pad_removed(int pad);

// The front-panel button (a PanelButton of panel_keys.h, by its number) the key of virtual-key
// code `code` stands for, or -1; its press and release.
int kb_panel_button(int code);
void kb_panel_key(bool down, int button);
// Whether the key opens the pop-up menu now: not while a front-panel button or a mouse button
// is held.
bool kb_menu_from_keyboard(int code, bool shift);

// The size the player chose (a quarter step from 0.5 to 4, in CSS pixels a device pixel),
// kept in the store; 0 when none was ever kept.
double kb_stored_zoom();
// The largest quarter step at which the whole device fits a room of width × height CSS pixels.
double kb_fitting_size(double width, double height);
// A quarter step (+1 or -1) of the size from `shown`, in a room of width × height CSS pixels:
// the size now kept and to be shown, or 0 when the step changes nothing.
double kb_zoom_step(double shown, int step, double width, double height);

// What a screen reader is to say of the readout (accessible_text.h), once it has settled on a
// text other than the one this last gave; null otherwise.
const char* kb_readout_change();

// From now on the run is recorded as a script of the simulator's protocol, and every timer runs
// at its own millisecond however late the page wakes. kb_recording gives the script so far,
// closed with the lines that print the state it has come to (null when nothing is recorded).
void kb_record();
const char* kb_recording();

// The control under a point of the device, in its coordinates.
int kb_control_at(int x, int y);
// Field 0..3 (x, y, w, h) of a control's box on the device.
int kb_control_box(int control, int field);
// A press, release or move on a control, at (x, y) in its coordinates (or its middle when x is
// below -1e9), with the mouse's capture: while a button is held everything goes to the control
// that took the first press. `heldButtons` are a move's, a bit (1 << KbMouseButton) each.
int kb_mouse(int action, int control, int button, int x, int y, int heldButtons);

// Composites what changed since the last call; gives the number of changed boxes.
int kb_settle();
// Field 0..3 (x, y, w, h) of changed box i of the last kb_settle.
int kb_box(int i, int field);
const std::uint8_t* kb_frame();

// The sound calls since the last take: their number, then each call's op and value.
int kb_take_sound_calls();
int kb_sound_call(int i, int field);
const std::int16_t* kb_sample_data(int handle);
int kb_sample_frames(int handle);
int kb_sample_channels(int handle);

// The launcher and the menu. The stored sound mode may be read before kb_start.
int kb_stored_sound_mode();
// PLAY with entry `entry`: false when the sound folder is broken (the page says so and ends).
bool kb_play(int entry);
const char* kb_sound_folder_broken_message();
// The files the sample bank loads, one a line, relative to the site: the page fetches them into
// the module's file system before PLAY.
const char* kb_sample_paths();
void kb_reset_hiscores();
void kb_exit();

// A picture of the pack as RGBA, for the launcher's and the About box's panels; null if none.
const std::uint8_t* kb_picture_rgba(const char* name);
int kb_picture_width(const char* name);
int kb_picture_height(const char* name);

// The script driver's reports: `print WHAT` as its line (null for a WHAT there is none of),
// and, while tracing, the lines of timer runs and sound calls since the last take.
const char* kb_print(const char* what);
void kb_trace(bool on);
const char* kb_take_trace();
}
