#!/usr/bin/env python3
"""Reads the running program over AT-SPI, as a screen reader does, and works it through its
accessible actions alone: the launcher's controls, PLAY, the front panel's spots and the readout
as a game starts. Prints what it read; exits 1 with the reason at the first thing amiss."""
import sys
import time

import pyatspi  # Debian's python3-pyatspi

PATIENCE = float(sys.argv[1]) if len(sys.argv) > 1 else 60.0


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def eventually(what, probe):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # an object gone or not yet served: asked again
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(what)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Kerno - Brevo (Ludora) Simulator":
            return app
    return None


def window(app, title):
    for w in app:
        if w is not None and w.name == title:
            return w
    return None


def named(root, name):
    for node in walk(root):
        if node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail(node.name + " has no press action (" +
         ", ".join(action.getName(i) for i in range(action.nActions)) + ")")


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def expect(node, name, description, role=None):
    if node is None:
        fail("nothing named '%s'" % name)
    if node.description != description:
        fail("%s is described as '%s', not '%s'" % (name, node.description, description))
    if role is not None and node.getRole() != role:
        fail("%s is a %s, not a %s" % (name, node.getRoleName(), role))
    print("%s [%s]: %s" % (name, node.getRoleName(), description))


app = eventually("the program is not on the accessibility bus", program)
launcher = eventually("no launcher window", lambda: window(app, "About Kerno - Brevo..."))
for name, description in [
    ("PLAY", "Starts the device with the sound mode picked; disabled until one is picked"),
    ("The maker's web site", "Click to open https://www.orvane.example/kerno in the browser"),
    ("Mail to the author", "Click to write to kerno@orvane.example"),
]:
    expect(named(launcher, name), name, description)
for name in ["The maker's web site", "Mail to the author"]:
    if named(launcher, name).getRole() != pyatspi.ROLE_LINK:
        fail(name + " is no link")
# The bridge names a list box by the entry it shows, the stored choice.
sound = next((n for n in walk(launcher) if n.getRole() == pyatspi.ROLE_COMBO_BOX), None)
expect(sound, "(no sound)", "Windows MM or DirectSound: the game plays its sounds through the "
       "default sound output; (no sound): a silent game. Up and Down pick, Enter plays",
       pyatspi.ROLE_COMBO_BOX)
press(named(launcher, "PLAY"))

device = eventually("no device window", lambda: window(app, "Kerno (Brevo) Simulator"))
spots = [
    ("GAME A", "Click to start Game A (hold to view hiscore)", pyatspi.ROLE_PUSH_BUTTON),
    ("GAME B", "Click to start Game B (hold to view hiscore)", pyatspi.ROLE_PUSH_BUTTON),
    ("TIME", "Click to view current time (hold to view alarm time)", pyatspi.ROLE_PUSH_BUTTON),
    ("ACL", "Click to reset game", pyatspi.ROLE_PUSH_BUTTON),
    ("ALARM", "Button disabled", pyatspi.ROLE_PUSH_BUTTON),
    ("HIT", "Use 'CTRL' key to hit notes", pyatspi.ROLE_PUSH_BUTTON),
    ("Movement pad", "Use left and right arrow keys", pyatspi.ROLE_IMAGE),
]
for name, description, role in spots:
    expect(named(device, name), name, description, role)


def readout():
    for node in walk(device):
        if node.getRole() == pyatspi.ROLE_LABEL and node.description.startswith("The device's screen"):
            return node
    return None


screen = eventually("no readout on the device", readout)


def reads(text):
    eventually("the readout does not read '%s' (it reads '%s')" % (text, text_of(screen)),
               lambda: text_of(screen) == text and screen.name == text)
    print("readout: " + text)


reads("Reset, 12:00 AM")
press(named(device, "TIME"))
# The clock, from whatever time it is here.
eventually("the clock does not show", lambda: text_of(screen).endswith(("AM", "PM")) and
           not text_of(screen).startswith(("Reset", "Alarm")))
print("readout: " + text_of(screen))
press(named(device, "GAME A"))
reads("Score 0")
print("OK")
