# SPDX-License-Identifier: MIT
"""The window on a real X server under a window manager, as the window manager
and a screen reader (over AT-SPI) see it. Run by desktop_session.sh; it starts
the window itself, once it listens."""
import atexit
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

TITLE = "高度・気圧計算"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what)


def wait_for(probe, seconds=60.0):
    """Polls until probe() returns something true, running the event loop meanwhile;
    at most `seconds`: a loaded machine is slow, never wrong."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    return probe()


# The result's notification, event by event. Orca 43 speaks a notification
# when it is shown; Orca 48 speaks the name it was last told of, so the name
# change must come first, every time, even when the name is the same.
notifications = []


def on_notification(event):
    if event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
        return
    if event.type.startswith("object:property-change:accessible-name"):
        notifications.append(("renamed", event.source.name))
    elif event.detail1:
        notifications.append(("shown", event.source.name))


# The window sends only the events someone listens to. It asks the registry
# for the listeners as it starts and only then subscribes to news of new ones:
# a listener registered in between is never told anything. So the listener is
# registered, and seen in the registry, before the window starts.
EVENTS = ("object:state-changed:showing", "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_notification, *EVENTS)


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)


def registry_events(bus):
    listeners = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                              "GetRegisteredEvents", None, GLib.VariantType("(a(ss))"),
                              Gio.DBusCallFlags.NONE, -1).unpack()[0]
    return {event for _, event in listeners}


def spelt_alike(event):
    """The registry may store an event as Object:StateChanged:Showing."""
    return event.lower().replace("-", "")


bus = accessibility_bus()
if not wait_for(lambda: {spelt_alike(e) for e in EVENTS} <= {spelt_alike(e) for e in registry_events(bus)}):
    print("FAIL waited 60 s for the registry to list the listener: %r" % (registry_events(bus),))
    sys.exit(1)
bus.close_sync()

# ctest's or the session's timeout stops the run with SIGTERM: the window is stopped as on a failure.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
baroalt = subprocess.Popen([os.environ["BAROALT"]],
                           env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                    LC_ALL="C.UTF-8"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


@atexit.register
def stop_window():
    baroalt.terminate()
    baroalt.wait()


def x(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def framed_window():
    for line in x("xwininfo", "-root", "-tree").splitlines():
        if f'"{TITLE}"' in line:
            window = line.split()[0]
            if "_NET_FRAME_EXTENTS(CARDINAL)" in x("xprop", "-id", window, "_NET_FRAME_EXTENTS"):
                return window
    return None


# The window manager's view: an ordinary window, centred with its frame.
window = wait_for(framed_window)
check(window, "waited 60 s for the window to be mapped and framed by the window manager")
if window:
    props = x("xprop", "-id", window)
    check("_NET_WM_WINDOW_TYPE_NORMAL" in props and "_NET_WM_WINDOW_TYPE_DIALOG" not in props,
          "window type is normal: " + re.sub(r"\s+", " ", "".join(l for l in props.splitlines() if "WINDOW_TYPE" in l)))
    check("WM_TRANSIENT_FOR" not in props, "the window is transient for no other window")
    left, right, top, bottom = map(int, re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props).groups())

    def geometry():
        info = x("xwininfo", "-id", window)
        values = {key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        root = x("xwininfo", "-root")
        screen = (int(re.search(r"Width:\s+(\d+)", root).group(1)), int(re.search(r"Height:\s+(\d+)", root).group(1)))
        return values, screen

    def centred():
        values, screen = geometry()
        cx = values["Absolute upper-left X"] - left + (values["Width"] + left + right) / 2
        cy = values["Absolute upper-left Y"] - top + (values["Height"] + top + bottom) / 2
        return abs(cx - screen[0] / 2) <= 2 and abs(cy - screen[1] / 2) <= 2

    check(wait_for(centred), "the frame is centred on the screen: %r" % (geometry(),))
    check(geometry()[0]["Width"] == 294 and geometry()[0]["Height"] == 205, "the client area is 294 x 205")
    # The taskbar matches the window to the desktop entry by its class.
    with open(os.environ["BAROALT_DESKTOP_ENTRY"], encoding="utf-8") as entry:
        startup_class = re.search(r"^StartupWMClass=(.*)$", entry.read(), re.M)
    window_class = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', props)
    check(startup_class and window_class and window_class.group(2) == startup_class.group(1),
          "the window class %r is the desktop entry's StartupWMClass %r" %
          (window_class and window_class.groups(), startup_class and startup_class.group(1)))

    # Centred once: the user moves it from there, and there it stays.
    x("xdotool", "windowmove", window, "40", "30")

    def moved():
        values = geometry()[0]
        return values["Absolute upper-left X"] < 200 and values["Absolute upper-left Y"] < 200

    check(wait_for(moved), "the window moves where the user puts it: %r" % (geometry(),))
    time.sleep(1.0)  # time for a window that would go back to the centre to do so
    check(moved() and not centred(), "the window stays where the user moved it: %r" % (geometry(),))

# The screen reader's view.
def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "baroalt" and app.childCount > 0:
            return app
    return None


app = wait_for(application)
check(app, "waited 60 s for baroalt to be on the accessibility bus")
if not app:
    sys.exit(1)
form = app.getChildAtIndex(0)
# Roles by number: their names differ between AT-SPI versions ("push button",
# "button"), and newer Qt calls a line edit an entry.
texts = [child for child in form if child.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
fields = {child.name: child for child in texts}
for name, unit in (("海抜", "m"), ("気温", "℃"), ("気圧", "hPa、計算結果"), ("海面での気圧", "hPa")):
    check(name in fields and fields[name].description == unit,
          "field %s described as %s: %r" % (name, unit, [(t.name, t.description) for t in texts]))

# Each check box controls the field it enables, which is controlled by it;
# a disabled field is not editable.
boxes = {child.name: child for child in form if child.getRole() == pyatspi.ROLE_CHECK_BOX}


def related(accessible, kind):
    return [relation.getTarget(i).name for relation in accessible.getRelationSet()
            if relation.getRelationType() == kind for i in range(relation.getNTargets())]


for box_name, field_name in (("海面での気圧を指定", "海面での気圧"), ("気温を指定", "気温")):
    box, field = boxes.get(box_name), fields.get(field_name)
    check(box and related(box, pyatspi.RELATION_CONTROLLER_FOR) == [field_name],
          "%s is the controller for %s: %r" % (box_name, field_name, box and related(box, pyatspi.RELATION_CONTROLLER_FOR)))
    check(field and related(field, pyatspi.RELATION_CONTROLLED_BY) == [box_name],
          "%s is controlled by %s: %r" % (field_name, box_name, field and related(field, pyatspi.RELATION_CONTROLLED_BY)))
sea_level = fields["海面での気圧"].getState()
check(not sea_level.contains(pyatspi.STATE_SENSITIVE) and not sea_level.contains(pyatspi.STATE_EDITABLE),
      "the disabled sea-level field is neither sensitive nor editable")
button = [child for child in form if child.getRole() == pyatspi.ROLE_PUSH_BUTTON][0]
fields["海抜"].queryEditableText().setTextContents("1000")
announced = [("renamed", "気圧 901.1 hPa"), ("shown", "気圧 901.1 hPa")]
for attempt in (1, 2):  # a new result, then the same result again: both are heard
    notifications.clear()
    button.queryAction().doAction(0)
    heard = wait_for(lambda: len(notifications) >= len(announced))
    wait_for(lambda: False, 0.3)  # nothing more follows
    check(heard and notifications == announced,
          "computation %d announced as a notification, renamed then shown: %r" % (attempt, notifications))
check(fields["気圧"].queryText().getText(0, -1) == "901.1", "the output field shows 901.1")
# The text's one attribute run covers the whole value (a reader clips the line by it).
text = fields["気圧"].queryText()
check(list(text.getAttributeRun(0, False))[1:] == [0, 5], "one attribute run over 901.1: %r" % (text.getAttributeRun(0, False),))

# An error box is a dependent of the window: transient for it, with no
# taskbar entry of its own; Escape closes it.
if window:
    fields["海抜"].queryEditableText().setTextContents("abc")
    subprocess.run(["xdotool", "key", "--window", window, "Return"], check=False)

    def error_box():
        for line in x("xwininfo", "-root", "-tree").splitlines():
            if '"baroalt": ("baroalt" "baroalt")' in line:
                return line.split()[0]
        return None

    box = wait_for(error_box)
    check(box, "waited 60 s for the error box to open")
    if box:
        transient = re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)", x("xprop", "-id", box))
        check(transient and int(transient.group(1), 16) == int(window, 16),
              "the box is transient for the window: %r" % (transient and transient.group(1)))
        # Escape goes to the focused window: the box, once the window manager has focused it.
        def box_focused():
            active = re.search(r"window id # (0x[0-9a-f]+)", x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
            return active and int(active.group(1), 16) == int(box, 16)

        check(wait_for(box_focused), "waited 60 s for the box to have the focus")
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        check(wait_for(lambda: not error_box()), "waited 60 s for Escape to close the box")

print("desktop checks:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
