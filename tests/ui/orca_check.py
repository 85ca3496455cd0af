# SPDX-License-Identifier: MIT
"""The window as a blind user hears it: keys typed with xdotool, and what the
Orca screen reader says, read from the SPEECH OUTPUT lines of its debug file.
Run by orca_session.sh, which has started Orca."""
import os
import re
import subprocess
import sys
import time

DEBUG_FILE = os.environ["ORCA_DEBUG_FILE"]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?(\{[^{}]*\})?$")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what)
    return condition


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", "--", text], check=True)


class Speech:
    """Orca's phrases so far, in order. Orca writes its debug file through a
    buffer; while a phrase is awaited, a Shift press (which the window ignores)
    makes it log, and so write out what it holds."""

    def __init__(self):
        self.phrases = []
        self._read = 0
        self._rest = b""

    def _update(self):
        with open(DEBUG_FILE, "rb") as log:
            log.seek(self._read)
            data = self._rest + log.read()
        self._read += len(data) - len(self._rest)
        *lines, self._rest = data.split(b"\n")
        for line in lines:
            match = SPOKEN.search(line.decode("utf-8", "replace"))
            if match:
                self.phrases.append(match.group(1))

    def mark(self):
        self._update()
        return len(self.phrases)

    def wait_for(self, pattern, since, seconds=30.0, what=None):
        """The index of the first phrase from `since` on that matches, or None."""
        deadline = time.monotonic() + seconds
        nudge = time.monotonic() + 0.5
        while True:
            self._update()
            for index in range(since, len(self.phrases)):
                if re.search(pattern, self.phrases[index]):
                    return index
            if time.monotonic() > deadline:
                check(False, "Orca said %s; heard instead: %r" % (what or repr(pattern), self.phrases[since:]))
                return None
            if time.monotonic() > nudge:
                key("shift")
                nudge = time.monotonic() + 0.5
            time.sleep(0.05)

    def after(self, index, count=1):
        return self.phrases[index + 1:index + 1 + count] if index is not None else []


speech = Speech()

# Orca is ready once it listens to the accessibility bus.
with open(DEBUG_FILE, "a"):
    pass
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    with open(DEBUG_FILE, "rb") as log:
        if b"ORCA: Starting ATSPI registry" in log.read():
            break
    key("shift")
    time.sleep(0.2)

app = subprocess.Popen([os.environ["BAROALT"]], env=dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="ja_JP.UTF-8"),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    speech.wait_for(r"^高度・気圧計算 dialog", 0, 60, "the window's title")

    def focus(keys, name):
        """Moves the focus and returns the phrase that names the control."""
        since = speech.mark()
        key(*keys)
        return speech.wait_for("^" + re.escape(name) + r"\b", since, what="the focus on " + name)


    def field_value(keys, name, value):
        at = focus(keys, name + " ")
        check(speech.after(at) == [value + " selected."],
              "focusing %s speaks its whole value %r: %r" % (name, value, speech.after(at, 2)))


    def computed(keys, result):
        since = speech.mark()
        key(*keys)
        return speech.wait_for(result, since, what="the result " + result)


    def error_boxes(keys, messages):
        """Each box's title, then its exact message; Enter closes each."""
        since = speech.mark()
        key(*keys)
        for message in messages:
            at = speech.wait_for(r"^alert ", since, what="an error box")
            # Orca ends a phrase that has no full stop with one.
            check(speech.after(at) in ([message], [message + "."]), "the box's message %r after its title: %r"
                  % (message, speech.phrases[at:at + 3] if at is not None else []))
            speech.wait_for(r"^OK push button", since, what="the box's OK button")
            since = speech.mark()
            key("Return")


    # Altitude to pressure: a result, the same again, and the same from the button.
    field_value(["Tab"], "海抜", "0")
    type_text("3000")
    computed(["Return"], r"気圧 718\.2 hPa")
    computed(["Return"], r"気圧 718\.2 hPa")
    field_value(["Tab", "Tab"], "気温", "15")
    field_value(["shift+Tab", "shift+Tab"], "海抜", "3000")
    focus(["Tab"] * 5, "計算")
    computed(["space"], r"気圧 718\.2 hPa")

    # Pressure to altitude, then its errors: two boxes in order, and a conversion error.
    focus(["Tab"], "計算モード")
    focus(["Down"], "気圧から海抜")
    field_value(["Tab"] * 4, "気圧", "718.2")
    type_text("850")
    computed(["Return"], r"海抜 \d+ m")
    field_value(["shift+Tab"], "気温", "15")
    type_text("-250")
    error_boxes(["Return"], ["pow: DOMAIN error", "不正な浮動小数点数演算命令."])
    field_value(["Tab"], "気圧", "850")
    type_text("abc")
    error_boxes(["Return"], ["'abc' は浮動小数点数ではありません."])

    # Once per computation: Orca has spoken all of the above in order by now.
    for result, times in ((r"気圧 718\.2 hPa", 3), (r"海抜 \d+ m", 1)):
        heard = [phrase for phrase in speech.phrases if re.search(result, phrase)]
        check(len(heard) == times, "%s spoken %d times: %r" % (result, times, heard))
finally:
    app.terminate()
    app.wait()

print("heard:", " | ".join(phrase for phrase in speech.phrases if phrase.strip() != "left shift"))
print("orca checks:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
