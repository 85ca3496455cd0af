# SPDX-License-Identifier: MIT
"""The window as a blind user hears it: keys typed with xdotool, and what the
Orca screen reader says, read from the SPEECH OUTPUT lines of its debug file.
Run inside desktop_session.sh orca; it starts Orca and the window itself."""
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?(\{[^{}]*\})?\r?$")
SKIPPED = 77
WAIT = 60  # seconds for anything to happen: a loaded machine is slow, never wrong
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what)
    return condition


def wait_until(probe, what, seconds=WAIT):
    """Polls probe() until it is true; after `seconds`, fails saying what it waited for."""
    deadline = time.monotonic() + seconds
    while not probe():
        if time.monotonic() > deadline:
            return check(False, "waited %d s for %s" % (seconds, what))
        time.sleep(0.1)
    return True


def active_window():
    """The name of the window the window manager made active, or None."""
    done = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True)
    return done.stdout.rstrip("\n") if done.returncode == 0 else None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def hold_key(name, seconds=0.15):
    """A key as a person presses it: released a moment later, not at once."""
    subprocess.run(["xdotool", "keydown", name, "sleep", str(seconds), "keyup", name], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", "--", text], check=True)


class Speech:
    """Orca's phrases so far, in order. Its debug file is a terminal here, so
    that Orca writes each line out at once (a regular file holds the last lines
    back in a buffer); a thread reads it all the time."""

    def __init__(self, terminal, copy):
        self.phrases = []
        self._lock = threading.Lock()
        self._terminal = terminal
        self._copy = copy
        self.listening = threading.Event()  # Orca listens to the accessibility bus
        # Events Orca has queued, taken from its queue, begun and finished
        # presenting, and when it last wrote anything.
        self._queued = self._dequeued = self._begun = self._finished = 0
        self._last_line = time.monotonic()
        self.newer_orca = False  # Orca 48 rather than 43, from its start line
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        rest = b""
        while True:
            try:
                data = os.read(self._terminal, 65536)
            except OSError:
                return
            if not data:
                return
            if self._copy:
                self._copy.write(data)
            *lines, rest = (rest + data).split(b"\n")
            for line in lines:
                self._count(line)
                # Orca 43 (Debian 12), then Orca 48 (Debian 13).
                started = re.search(rb"ORCA: Starting (ATSPI registry|Atspi main event loop)", line)
                if started:
                    self.newer_orca = started.group(1) == b"Atspi main event loop"
                    self.listening.set()
                match = SPOKEN.search(line.decode("utf-8", "replace"))
                if match:
                    with self._lock:
                        self.phrases.append(match.group(1))

    def _count(self, line):
        # The same lines in Orca 43 and 48: "EVENT MANAGER: Queueing ..." and
        # "... Dequeued ...", then each event or key presented between a
        # "vvvvv" and a "^^^^^" line.
        with self._lock:
            self._last_line = time.monotonic()
            if line.startswith(b"vvvvv "):
                self._begun += 1
            elif line.startswith(b"^^^^^ "):
                self._finished += 1
            elif b"EVENT MANAGER: Queueing " in line:
                self._queued += 1
            elif b"EVENT MANAGER: Dequeued " in line:
                self._dequeued += 1

    def idle_for(self):
        """How long Orca has had nothing queued or in hand and written nothing (0 while busy)."""
        with self._lock:
            if self._queued != self._dequeued or self._begun != self._finished:
                return 0.0
            return time.monotonic() - self._last_line

    def mark(self):
        with self._lock:
            return len(self.phrases)

    def wait_for(self, pattern, since, seconds=WAIT, what=None):
        """The index of the first phrase from `since` on that matches, or None."""
        deadline = time.monotonic() + seconds
        while True:
            with self._lock:
                phrases = list(self.phrases)
            for index in range(since, len(phrases)):
                if re.search(pattern, phrases[index]):
                    return index
            if time.monotonic() > deadline:
                check(False, "waited %d s for Orca to say %s; heard instead: %r"
                      % (seconds, what or repr(pattern), phrases[since:]))
                return None
            time.sleep(0.05)

    def after(self, index, count=1, seconds=WAIT):
        """The `count` phrases after the one at index, once Orca has said them (or after `seconds`)."""
        if index is None:
            return []
        deadline = time.monotonic() + seconds
        while True:
            with self._lock:
                phrases = self.phrases[index + 1:index + 1 + count]
            if len(phrases) == count or time.monotonic() > deadline:
                return phrases
            time.sleep(0.05)


def users_orca_running():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True).returncode == 0


# Orca refuses to start beside another Orca of the same user: never the user's own screen reader.
if users_orca_running():
    print("An Orca of this user is running; it is left alone and this test is skipped.")
    sys.exit(SKIPPED)

# The window in Japanese, as its users have it (scripts/setup generates the locale).
if not re.search(r"^ja_JP\.utf8$", subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout, re.M):
    print("FAIL the locale ja_JP.UTF-8 is missing (scripts/setup test generates it)")
    sys.exit(1)

# ctest's or the session's timeout stops the run with SIGTERM: clean up as on a failure.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
work = tempfile.TemporaryDirectory(prefix="baroalt-orca-")
os.mkdir(os.path.join(work.name, "preferences"))
master, terminal = os.openpty()
tty.setraw(terminal)
copy = open(os.environ["ORCA_DEBUG_COPY"], "wb") if os.environ.get("ORCA_DEBUG_COPY") else None
speech = Speech(master, copy)
# Fresh preferences, English messages, settings kept in memory (not in the
# caller's desktop settings), and no speech server, so no sound: every phrase
# is still logged as a SPEECH OUTPUT line. Not "--replace": it would end the
# user's own Orca, and it leaves a two-second alarm whose handler writes to the
# debug file and, landing amid another write there, makes Orca drop the event
# it was presenting (a field's focus went unsaid).
orca = subprocess.Popen(
    ["orca", "-u", os.path.join(work.name, "preferences"), "--debug-file", os.ttyname(terminal)],
    env=dict(os.environ, LC_ALL="C.UTF-8", GSETTINGS_BACKEND="memory", SPEECHD_CMD="/bin/false",
             SPEECHD_ADDRESS="unix_socket:" + os.path.join(work.name, "speechd.sock")),
    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

app = None
try:
    if not speech.listening.wait(WAIT):
        if orca.poll() is not None and users_orca_running():
            print("An Orca of this user started meanwhile; it is left alone and this test is skipped.")
            sys.exit(SKIPPED)
        check(False, "waited %d s for Orca to listen to the accessibility bus" % WAIT)
        sys.exit(1)
    app = subprocess.Popen([os.environ["BAROALT"]], env=dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="ja_JP.UTF-8"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not (wait_until(lambda: active_window() == "高度・気圧計算", "the window to be active")
            and speech.wait_for(r"^高度・気圧計算 dialog", 0, what="the window's title") is not None):
        sys.exit(1)

    def mode_caption_once(since, when):
        """The mode group's caption is said once before its focused item."""
        at = speech.wait_for(r"radio button", since, what="the mode's item " + when)
        captions = [phrase for phrase in speech.phrases[since:(at or since) + 1] if "計算モード" in phrase]
        check(len(captions) == 1, "the mode group's caption spoken once %s: %r" % (when, captions))

    mode_caption_once(0, "at start-up")

    def focus(keys, name):
        """Moves the focus and returns the phrase that names the control."""
        since = speech.mark()
        key(*keys)
        return speech.wait_for("^" + re.escape(name) + r"\b", since, what="the focus on " + name)


    def field_value(keys, name, value):
        at = focus(keys, name + " ")
        check(speech.after(at) == [value + " selected."],
              "focusing %s speaks its whole value %r: %r" % (name, value, speech.after(at, 2, 0)))


    def computed(keys, result):
        since = speech.mark()
        key(*keys)
        return speech.wait_for(result, since, what="the result " + result)


    def heard_once(pattern, since, what):
        """A phrase said once after `since`, once Orca has said all it had to."""
        at = speech.wait_for(pattern, since, what=what)
        settle()
        said = [phrase for phrase in speech.phrases[since:] if re.search(pattern, phrase)]
        check(len(said) == 1, "%s heard once: %r" % (what, said))
        return at

    def error_boxes(keys, messages, copy=False):
        """Each box's title, then its exact message, then the field it is
        about, if any (a message or a (message, field) pair); Enter closes each.
        With `copy`, Ctrl+C in each box first, which is heard as done."""
        since = speech.mark()
        key(*keys)
        for message in messages:
            message, field = message if isinstance(message, tuple) else (message, None)
            heard = message + " " + field + "の欄" if field else message
            wait_until(lambda: active_window() == "baroalt", "the error box %r to be shown and active" % (message,))
            at = speech.wait_for(r"^alert ", since, what="an error box")
            # Orca ends a phrase that has no full stop with one.
            check(speech.after(at) in ([heard], [heard + "."]), "the box's message %r after its title: %r"
                  % (heard, speech.phrases[at:at + 3] if at is not None else []))
            # "push button" in Orca 43, "button" in Orca 48.
            speech.wait_for(r"^OK (push )?button", since, what="the box's OK button")
            if copy:
                settle()
                copied = speech.mark()
                key("ctrl+c")
                heard_once(r"(^| )コピーしました\.?$", copied, "コピーしました after Ctrl+C in the box")
            since = speech.mark()
            # Once the box's own window has gone, the next key is the next box's or the window's.
            box = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
            # Held as a person would: its release must not cost the next box its announcement.
            hold_key("Return")
            wait_until(lambda: subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                                              text=True).stdout.strip() != box, "the box %r to close" % message)
        wait_until(lambda: active_window() == "高度・気圧計算", "the window to be active again after the boxes")


    def settle(quiet=0.8):
        """Until Orca has presented every event it was told of and has heard
        of nothing new for a while: a key pressed before that would overtake
        what it is still saying, and change what it says."""
        wait_until(lambda: speech.idle_for() >= quiet, "Orca to finish what it was saying")


    def key_echo(phrase):
        """Orca saying a key pressed: "tab " in Orca 43, "tab" or "left shift" in Orca 48."""
        return phrase.endswith(" ") or phrase.strip().lower() in {
            "tab", "left shift", "right shift", "shift", "space", "return", "down", "up", "escape", "f10"}

    def error_box_back(keys, message, field, back_to, copy=False):
        """An error box as error_boxes hears it, then the window again with the
        focus on the control captioned `back_to`."""
        since = speech.mark()
        error_boxes(keys, [(message, field)], copy)
        at = speech.wait_for(r"^高度・気圧計算 dialog", since, what="the window again")
        speech.wait_for("^" + re.escape(back_to) + r"\b", at or since, what="the focus back on " + back_to)
        settle()


    # Altitude to pressure: a result, the same again, and the same from the button.
    field_value(["Tab"], "海抜", "0")
    type_text("3000")
    computed(["Return"], r"気圧 718\.2 hPa")
    computed(["Return"], r"気圧 718\.2 hPa")
    field_value(["Tab", "Tab"], "気温", "15")
    field_value(["shift+Tab", "shift+Tab"], "海抜", "3000")
    focus(["Tab"] * 5, "計算")
    computed(["space"], r"気圧 718\.2 hPa")

    # Enter in the result field: the result alone, not the selection that
    # writing it clears; a selection the user makes there is heard.
    field_value(["shift+Tab", "shift+Tab"], "気圧", "718.2")
    settle()
    since = speech.mark()
    key("Return")
    at = speech.wait_for(r"気圧 718\.2 hPa", since, what="the result, Enter pressed in the result field")
    settle()
    # Orca 48 says the role of a notification as a phrase of its own.
    said = [phrase for phrase in speech.phrases[since:] if not key_echo(phrase) and phrase != "notification"]
    check(at is not None and said == [speech.phrases[at]],
          "Enter in the result field heard as the result alone: %r" % said)
    since = speech.mark()
    key("shift+Home")
    speech.wait_for(r"718\.2", since, what="the value the user selected in the result field")
    settle()
    heard = " ".join(phrase.strip() for phrase in speech.phrases[since:] if not key_echo(phrase))
    check(re.fullmatch(r"718\.2\.? selected\.?", heard),
          "Shift+Home in the result field heard as the value selected: %r" % speech.phrases[since:])
    focus(["Tab", "Tab"], "計算")

    # Pressure to altitude, then its errors: two boxes in order, and a conversion error.
    focus(["Tab"], "計算モード")
    settle()
    since = speech.mark()
    at = focus(["Down"], "気圧から海抜")
    # Then which field now holds the result, after the mode's own phrase.
    told = heard_once(r"(^| )計算結果は海抜\.?$", since, "計算結果は海抜 after the mode switch")
    check(at is not None and told is not None and told > at,
          "計算結果は海抜 after the mode's phrase: %r" % speech.phrases[since:])
    field_value(["Tab"] * 4, "気圧", "718.2")
    type_text("850")
    computed(["Return"], r"海抜 \d+ m")
    field_value(["shift+Tab"], "気温", "15")
    type_text("-250")
    error_boxes(["Return"], ["pow: DOMAIN error", "不正な浮動小数点数演算命令."])
    field_value(["Tab"], "気圧", "850")
    type_text("abc")
    error_box_back(["Return"], "'abc' は浮動小数点数ではありません.", "気圧", "気圧", copy=True)

    # Once per computation: Orca has spoken all of the above in order by now.
    for result, times in ((r"気圧 718\.2 hPa", 4), (r"海抜 \d+ m", 1)):
        heard = [phrase for phrase in speech.phrases if re.search(result, phrase)]
        check(len(heard) == times, "%s spoken %d times: %r" % (result, times, heard))

    def menu_item(name, shortcut, since, what):
        """A menu item and its shortcut: one phrase in Orca 43, two in a row in Orca 48."""
        joined = "^%s %s\\.?$" % (re.escape(name), re.escape(shortcut))
        alone = "^%s\\.?$" % re.escape(name)
        at = speech.wait_for("%s|%s" % (joined, alone), since, what=what)
        if at is not None and re.search(alone, speech.phrases[at]):
            check(speech.after(at) in ([shortcut], [shortcut + "."]),
                  "%s's shortcut %s after it: %r" % (name, shortcut, speech.after(at)))

    def one_phrase(keys, name, value, unit):
        """The focus on a field is heard once: its caption, its whole value and
        its unit, with nothing of it before (Orca's key echo aside)."""
        settle()
        since = speech.mark()
        key(*keys)
        at = speech.wait_for("^" + re.escape(name) + r" (read only )?text\.$", since, what="the focus on " + name)
        if at is None:
            return
        before = [phrase for phrase in speech.phrases[since:at] if not key_echo(phrase)]
        check(not before, "nothing before %s's caption: %r" % (name, before))
        check(speech.after(at, 2) in ([value + " selected.", unit], [value + " selected.", unit + "."]),
              "%s heard as its value %r and unit %r: %r" % (name, value, unit, speech.after(at, 2)))

    def toggled(keys, state, field, available):
        """A box's new state, then the field it enables or disables."""
        since = speech.mark()
        key(*keys)
        speech.wait_for(r"(^| )%s\.?$" % state, since, what="the box " + state)
        speech.wait_for(r"%s %s" % (re.escape(field), "利用可能" if available else "利用不可"), since,
                        what="%s %s" % (field, "available" if available else "unavailable"))

    # Which field an error is about, heard after its message: a conversion
    # error in a disabled field, an overflow on storing one, the pressure out
    # of range, and the sea-level pressure by its words.
    key("ctrl+a")
    type_text("850")
    one_phrase(["shift+Tab"], "気温", "-250", "℃")
    type_text("abc")
    focus(["shift+Tab"], "気温を指定")
    toggled(["space"], "not checked", "気温", False)
    error_box_back(["Return"], "'abc' は浮動小数点数ではありません.", "気温", "気温を指定")
    toggled(["space"], "checked", "気温", True)
    one_phrase(["Tab"], "気温", "abc", "℃")
    type_text("1e400")
    error_box_back(["Return"], "浮動小数点数のオーバーフロー.", "気温", "気温")
    key("ctrl+a")
    type_text("15")
    one_phrase(["Tab"], "気圧", "850", "hPa")
    type_text("5000")
    error_box_back(["Return"], "'5000' hPa に対応する海抜は -10000 m から 10000 m の範囲外です.", "気圧", "気圧")
    key("ctrl+a")
    type_text("850")
    focus(["Tab"], "海面での気圧を指定")
    toggled(["space"], "checked", "海面での気圧", True)
    one_phrase(["Tab"], "海面での気圧", "1013.3", "hPa")
    type_text("x")
    error_box_back(["Return"], "'x' は浮動小数点数ではありません.", "海面での気圧", "海面での気圧")

    # The field's menu, announced as it opens, its items as menu items.
    since = speech.mark()
    key("shift+F10")
    speech.wait_for(r"海面での気圧 メニュー", since, what="the menu opening")
    # Its items by name, then shortcut.
    menu_item("元に戻す(U)", "Ctrl+Z", since, "the menu's first item and its shortcut")
    since = speech.mark()
    key("Down")
    # The clipboard holds the message copied from a box above, so 貼り付け can be chosen.
    menu_item("貼り付け(P)", "Ctrl+V", since, "the next item that can be chosen")
    settle()
    print("menu heard:", speech.phrases[since:])
    # Escape: back in the field, heard as the field alone, not the window's title first.
    since = speech.mark()
    key("Escape")
    speech.wait_for(r"^海面での気圧 (read only )?text\.$", since, what="the field again after Escape")
    settle()
    check(not [phrase for phrase in speech.phrases[since:] if "高度・気圧計算" in phrase],
          "after Escape from the menu, the field without the window's title: %r" % speech.phrases[since:])

    # The mode group's caption once as the focus enters it.
    since = speech.mark()
    key("Tab", "Tab")
    mode_caption_once(since, "as the focus enters the group")
    # Back to the first mode: the pressure holds the result again.
    settle()
    since = speech.mark()
    at = focus(["Up"], "海抜から気圧")
    told = heard_once(r"(^| )計算結果は気圧\.?$", since, "計算結果は気圧 after the mode switch")
    check(at is not None and told is not None and told > at,
          "計算結果は気圧 after the mode's phrase: %r" % speech.phrases[since:])

    # A field is never heard to lose its selection: on leaving it, one_phrase
    # checks that for Orca 48 too, which also says it as typing replaces a
    # selected value (an edit, rightly heard as one).
    if not speech.newer_orca:
        check("Text unselected." not in speech.phrases, "no field says \"Text unselected.\"")
finally:
    if app:
        app.terminate()
        app.wait()
    orca.terminate()
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait()
    if copy:
        copy.close()
    work.cleanup()

print("heard:", " | ".join(speech.phrases))
print("orca checks:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
