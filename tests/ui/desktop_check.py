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

import gi
import pyatspi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gio, GLib  # noqa: E402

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
    try:
        if event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
    except GLib.GError:  # from a window that has just ended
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


# The desktop's settings portal, as a desktop runs it: the window reads its
# settings as it starts and follows its SettingChanged. Nothing is set at first.
PORTAL_PATH, PORTAL_SETTINGS = "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings"
portal_settings = {}  # (namespace, key) -> GLib.Variant
PORTAL_XML = """<node><interface name="org.freedesktop.portal.Settings">
<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
<method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
<signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>"""


def portal_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "ReadAll":
        grouped = {}
        for (namespace, key), value in portal_settings.items():
            grouped.setdefault(namespace, {})[key] = value
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (grouped,)))
        return
    namespace, key = parameters.unpack()
    if (namespace, key) in portal_settings:
        invocation.return_value(GLib.Variant("(v)", (portal_settings[(namespace, key)],)))
    else:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")


session_bus = Gio.bus_get_sync(Gio.BusType.SESSION)
session_bus.register_object(PORTAL_PATH, Gio.DBusNodeInfo.new_for_xml(PORTAL_XML).interfaces[0], portal_call,
                            None, None)
Gio.bus_own_name_on_connection(session_bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                               None, None)


def set_portal(namespace, key, value, tell=True):
    portal_settings[(namespace, key)] = value
    if tell:
        session_bus.emit_signal(None, PORTAL_PATH, PORTAL_SETTINGS, "SettingChanged",
                                GLib.Variant("(ssv)", (namespace, key, value)))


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


# The window as a low-vision user's desktop has it: the desktop's text size
# (Xft.dpi, an X resource, which GNOME's Large Text and KDE's font DPI raise)
# and its high contrast (through the settings portal), each in a window of its
# own. Measured from the screen's pixels and the accessibility bus: the window
# in proportion, each control reported where it is drawn (a magnifier
# following the focus lands on it), and the contrasts.
Gdk.init_check([])


def set_dpi(dpi):
    """As xrdb sets it: the root window's resource string."""
    x("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", "Xft.dpi:\t%d\n" % dpi)


def start_window(**extra):
    """A new window, framed, and its form on the accessibility bus."""
    global baroalt
    stop_window()
    baroalt = subprocess.Popen([os.environ["BAROALT"]],
                               env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                        LC_ALL="C.UTF-8", **extra),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def ours():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            found = desktop.getChildAtIndex(i)
            try:
                if found is not None and found.get_process_id() == baroalt.pid and found.childCount > 0:
                    return found
            except Exception:  # an application that has just gone
                continue
        return None

    shown = wait_for(framed_window)
    started = wait_for(ours)
    check(shown and started, "waited 60 s for the window %r on the screen and the bus" % (extra,))

    # The window centres itself once framed: measured once it stays where it is.
    def stays():
        before = client_rect(shown)
        wait_for(lambda: False, 0.5)
        return client_rect(shown) == before

    check(shown and wait_for(stays), "waited 60 s for the window %r to stay in place" % (extra,))
    return shown, started and started.getChildAtIndex(0)


def client_rect(window):
    info = x("xwininfo", "-id", window)
    return tuple(int(re.search(key + r":\s+(-?\d+)", info).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def reported(form):
    """Every control's extents on the screen, by its path in the tree, with its name."""
    found = {}

    def walk(node, path):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            try:
                e = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except NotImplementedError:
                continue
            found[path + (i,)] = (child.name, (e.x, e.y, e.width, e.height))
            walk(child, path + (i,))

    walk(form, ())
    return found


def named(form, name, roles=(pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)):
    return next((child for child in form if child.name == name and child.getRole() in roles), None)


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def screen_pixels(rect):
    """The screen's pixels in rect, as a function of screen coordinates."""
    left, top, width, height = rect
    shot = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), left, top, width, height)
    data, stride, channels = shot.get_pixels(), shot.get_rowstride(), shot.get_n_channels()

    def at(px, py):
        offset = (py - top) * stride + (px - left) * channels
        return tuple(data[offset:offset + 3])
    return at


def luminance(rgb):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = map(channel, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def strongest(pixel, rect, against, inset=3):
    left, top, width, height = rect
    return max(contrast(pixel(px, py), against)
               for py in range(top + inset, top + height - inset) for px in range(left + inset, left + width - inset))


# Each control's place at 96 dpi, where the scale is 1, against which the others are measured.
set_dpi(96)
window, form = start_window()
base = {}
if window and form:
    client = client_rect(window)
    base = {path: (name, (e[0] - client[0], e[1] - client[1], e[2], e[3])) for path, (name, e) in reported(form).items()}
    check(extents(form) == client, "at 96 dpi the window is reported where it is: %r, %r" % (extents(form), client))
    check(len(base) >= 15, "every control reported: %r" % sorted(name for name, _ in base.values()))

for label, dpi, extra, scale in (("144 dpi", 144, {}, 1.5), ("192 dpi", 192, {}, 2.0),
                                 ("QT_SCALE_FACTOR=2", 96, {"QT_SCALE_FACTOR": "2"}, 2.0)):
    set_dpi(dpi)
    window, form = start_window(**extra)
    if not (window and form and base):
        continue
    client = client_rect(window)
    check(client[2:] == (round(294 * scale), round(205 * scale)),
          "%s: the window is %r, in proportion" % (label, client[2:]))
    check(all(abs(a - b) <= 1 for a, b in zip(extents(form), client)),
          "%s: the window is reported where it is: %r, on screen %r" % (label, extents(form), client))
    now = reported(form)
    wrong = []
    for path, (name, expected) in base.items():
        got = now.get(path)
        want = tuple(value * scale for value in expected)
        seen = got and (got[1][0] - client[0], got[1][1] - client[1], got[1][2], got[1][3])
        if not seen or any(abs(a - b) > 1.5 for a, b in zip(seen, want)):
            wrong.append((name, seen, want))
    check(not wrong, "%s: controls reported away from where they are drawn: %r" % (label, wrong))
    # Where the result field is reported, the screen shows it: yellow inside, not beside it.
    result = named(form, "気圧")
    if result:
        rx, ry, rw, rh = extents(result)
        pixel = screen_pixels(client)
        check(pixel(rx + rw // 2, ry + rh - 4) == (255, 255, 0) and pixel(rx - 3, ry + rh // 2) != (255, 255, 0),
              "%s: the result field is yellow where it is reported, %r" % (label, (rx, ry, rw, rh)))
    if label == "192 dpi":
        # A value too long for the result field shows its start at the field's left, whole to readers.
        named(form, "海抜").queryEditableText().setTextContents("100")
        named(form, "気温").queryEditableText().setTextContents("-273.8")
        next(child for child in form if child.getRole() == pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
        value = wait_for(lambda: result.queryText().getText(0, -1).startswith("4.378") and
                         result.queryText().getText(0, -1))
        check(value and len(value) > 12, "the long result read whole: %r" % (value,))
        first = result.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        rx, ry, rw, rh = extents(result)
        pixel = screen_pixels(client)
        inked = any(contrast(pixel(px, py), (255, 255, 0)) >= 3.0
                    for px in range(first[0], first[0] + first[2]) for py in range(first[1], first[1] + first[3]))
        check(rx < first[0] < rx + 12 * scale and inked,
              "the value's first character drawn at the field's left: %r in %r" % (first, (rx, ry, rw, rh)))

# High contrast, as the desktop asks for it: light on a light theme, dark by
# the theme's name, and followed while the window runs.
set_dpi(96)
APPEARANCE, A11Y, INTERFACE = "org.freedesktop.appearance", "org.gnome.desktop.a11y.interface", \
    "org.gnome.desktop.interface"


def measure_contrasts(label, form, window):
    client = client_rect(window)
    pixel = screen_pixels(client)
    face = pixel(client[0] + 2, client[1] + client[3] - 3)
    figures = {}
    field, result, disabled = named(form, "海抜"), named(form, "気圧"), named(form, "海面での気圧")
    caption = named(form, "海抜", (pyatspi.ROLE_LABEL,))
    fx, fy, fw, fh = extents(field)
    figures["field edge"] = contrast(pixel(fx, fy + fh // 2), face)
    figures["field text"] = strongest(pixel, extents(field), pixel(fx + fw - 4, fy + fh // 2))
    rx, ry, rw, rh = extents(result)
    figures["yellow field text"] = strongest(pixel, extents(result), pixel(rx + rw - 4, ry + rh // 2))
    dx, dy, dw, dh = extents(disabled)
    figures["disabled text"] = strongest(pixel, extents(disabled), pixel(dx + dw - 4, dy + dh // 2))
    figures["caption text"] = strongest(pixel, extents(caption), face, 0) if caption else 0.0
    button = next(child for child in form if child.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    bx, by, bw, bh = extents(button)
    figures["button edge"] = contrast(pixel(bx, by + bh // 2), face)
    # The focus ring, once the field has the focus and it is drawn over the edge.
    edge = pixel(fx, fy + fh // 2)
    field.queryComponent().grabFocus()
    ring = wait_for(lambda: screen_pixels(client)(fx, fy + fh // 2) != edge and screen_pixels(client)(fx, fy + fh // 2))
    check(ring, "%s: the focused field's ring drawn over its edge %r" % (label, edge))
    figures["focus ring"] = contrast(ring or edge, face)
    least = {"field text": 7.0, "yellow field text": 7.0, "caption text": 7.0}
    for item, value in figures.items():
        print("contrast | %s | %s | %.2f" % (label, item, value))
        check(value >= least.get(item, 4.5), "%s: %s %.2f below %.1f" % (label, item, value, least.get(item, 4.5)))
    return face


set_portal(APPEARANCE, "contrast", GLib.Variant("u", 1), tell=False)
window, form = start_window()
if window and form:
    face = measure_contrasts("contrast 1", form, window)
    check(face == (255, 255, 255), "high contrast on a light theme is light: face %r" % (face,))
set_portal(APPEARANCE, "contrast", GLib.Variant("u", 0), tell=False)
# Wrapped once more, as older portals answer.
set_portal(INTERFACE, "gtk-theme", GLib.Variant("v", GLib.Variant("s", "HighContrastInverse")), tell=False)
window, form = start_window()
if window and form:
    face = measure_contrasts("HighContrastInverse", form, window)
    check(face == (0, 0, 0), "the inverse theme's high contrast is dark: face %r" % (face,))
del portal_settings[(INTERFACE, "gtk-theme")]
window, form = start_window()
if window and form:
    client = client_rect(window)

    def face():
        return screen_pixels(client)(client[0] + 2, client[1] + client[3] - 3)

    theme = face()
    set_portal(A11Y, "high-contrast", GLib.Variant("b", True))
    check(wait_for(lambda: face() == (255, 255, 255)), "GNOME's high contrast followed while running: %r" % (face(),))
    set_portal(A11Y, "high-contrast", GLib.Variant("b", False))
    check(wait_for(lambda: face() == theme), "and left again: %r, the theme's %r" % (face(), theme))

print("desktop checks:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
