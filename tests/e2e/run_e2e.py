#!/usr/bin/env python3
"""End-to-end test of the real texelvue program in an X server.

Runs the program under Xvfb (started here, on a display number of its own,
when DISPLAY is not set), drives it with xdotool as a user would and reads the
screen with ImageMagick's `import`. Every picture of the view window is compared
byte for byte with the core's own render of the same view, made by the helper
texelvue_e2e_render.

Every process started here is ended here, by its id.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

TEXTURE_NAME = "Sm_Defence.bmp"
TEXTURE_PATH = "/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp"
VIEW_SIZE = 600

# Control panel: centres of the controls, in its client area.
LOADING_BUTTON = (156 + 60, 94 + 10)
START_BUTTON = (156 + 60, 118 + 10)
START_BUTTON_RECT = (156, 118, 120, 20)
EDIT_X2 = (241 + 19, 32 + 10)

# The heat map's rows below its caption and above its scale bar.
HEAT_ROWS = (130, 530)

# The windows' titles in the languages the test runs in; the view window and
# the error box bear the program's name in every language.
TITLES = {
    "en": {"panel": "Control Panel", "texture": "Texture"},
    "de": {"panel": "Steuerung", "texture": "Textur"},
}
# The locale each language runs under: the C library's numbers too, so that a
# panel that read or wrote them through the locale would fail here.
LOCALES = {
    "en": {"LANGUAGE": "en", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"},
    "de": {"LANGUAGE": "de", "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"},
}

# Window bounds as the panel shows them at start.
WINDOW = ("-0.1", "0.1", "-0.1", "0.1")


class Failure(Exception):
    pass


def log(text):
    print(f"[{time.monotonic() - START:6.2f}s] {text}", flush=True)


START = time.monotonic()


def wait_for(what, check, timeout=10.0, interval=0.1):
    """Polls check() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Session:
    def __init__(self, args):
        self.args = args
        self.env = dict(os.environ)
        self.xvfb = None
        self.program = None
        self.work = args.work_dir
        self.titles = TITLES[args.language]

    # --- X server -----------------------------------------------------------

    def start_display(self):
        if os.environ.get("DISPLAY"):
            self.display = os.environ["DISPLAY"]
            self.own_server = False
            log(f"using the display {self.display}")
            return
        # Xvfb picks an unused display number itself and writes it to the pipe.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "xvfb.log"), "wb"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                raise Failure("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb did not report its display")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.own_server = True
        log(f"Xvfb (pid {self.xvfb.pid}) on display {self.display}")

    def x(self, *command, check=True):
        env = dict(self.env, DISPLAY=self.display)
        result = subprocess.run(command, env=env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def xdotool(self, *args):
        return self.x("xdotool", *[str(a) for a in args])

    def visible_windows(self):
        """The program's top-level windows on screen, with their titles."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                             env=dict(self.env, DISPLAY=self.display), capture_output=True, timeout=30)
        windows = {}
        for line in out.stdout.decode().split():
            name = subprocess.run(["xdotool", "getwindowname", line],
                                  env=dict(self.env, DISPLAY=self.display), capture_output=True,
                                  timeout=30)
            if name.returncode == 0:
                windows[int(line)] = name.stdout.decode().rstrip("\n")
        return windows

    def stacking(self):
        """The top-level windows on the screen, the top-most first."""
        out = self.x("xwininfo", "-root", "-children").decode()
        order = []
        for line in out.splitlines():
            word = line.strip().split(" ", 1)[0]
            if word.startswith("0x"):
                order.append(int(word, 16))
        return order

    def expect_no_new_window(self, before, what):
        """Fails when a window (an error box) has come up since `before`."""
        time.sleep(1.0)  # a box would be up by now
        new = [name for w, name in self.visible_windows().items() if w not in before]
        if new:
            raise Failure(f"{what}: unexpected windows {new}")

    def geometry(self, window):
        """Absolute x, y, width and height of a window's inside."""
        info = self.x("xwininfo", "-id", str(window)).decode()
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def screenshot(self, x, y, width, height):
        """RGB bytes of a rectangle of the screen."""
        data = self.x("import", "-silent", "-window", "root", "-crop",
                      f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "ppm:-")
        return read_ppm(data)[2]

    def view_pixels(self):
        self.xdotool("windowraise", self.view)
        x, y, width, height = self.geometry(self.view)
        if (width, height) != (VIEW_SIZE, VIEW_SIZE):
            raise Failure(f"view window is {width} x {height}, not 600 x 600")
        return self.screenshot(x, y, VIEW_SIZE, VIEW_SIZE)

    def close_window(self, window):
        """Asks a window to close, as a window manager's close box does."""
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        xlib = ctypes.CDLL(path)
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise Failure("cannot open the display to close a window")
        try:
            event = Event()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.xclient.data[1] = 0  # CurrentTime
            xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)

    # --- the program --------------------------------------------------------

    def start_program(self):
        # A folder of its own: the program fetches its default texture into the
        # folder that holds it, and opens its file dialog there.
        folder = os.path.join(self.work, "bin")
        os.makedirs(folder, exist_ok=True)
        program = os.path.join(folder, "texelvue")
        shutil.copy2(self.args.program, program)
        bundled = os.path.join(os.path.dirname(self.args.program), TEXTURE_NAME)
        if not os.path.isfile(bundled):
            raise Failure(f"no bundled texture at {bundled}")
        self.texture = os.path.join(folder, TEXTURE_NAME)
        shutil.copy2(bundled, self.texture)
        with open(self.texture, "rb") as f:
            self.texture_bytes = f.read()
        # The catalogues, where the program finds them from its own folder.
        if self.args.data_dir:
            shutil.copytree(self.args.data_dir, os.path.normpath(os.path.join(folder, self.args.data_from_bin)),
                            dirs_exist_ok=True)

        env = dict(self.env, DISPLAY=self.display, QT_QPA_PLATFORM="xcb", **LOCALES[self.args.language],
                   TEXELVUE_TEXTURE_URL=f"http://127.0.0.1:{closed_port()}{TEXTURE_PATH}")
        for scaling in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                        "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"):
            env.pop(scaling, None)
        self.program_log = open(os.path.join(self.work, "texelvue.log"), "wb")
        self.program = subprocess.Popen([program], cwd=self.work, env=env,
                                        stdout=self.program_log, stderr=subprocess.STDOUT)
        log(f"texelvue started (pid {self.program.pid})")

    def expect_running(self):
        if self.program.poll() is not None:
            raise Failure(f"texelvue ended early with status {self.program.returncode}")

    def render(self, alfa, beta, dist, window=WINDOW, picture=None):
        """The core's own render of a view, as RGB bytes; picture "heatmap" for
        the lab's error picture, or a size "WxH" for the view at that size with
        its y bounds fitted to it."""
        out = os.path.join(self.work, f"expected_{alfa}_{beta}_{dist}_{picture or 'view'}.ppm")
        subprocess.run([self.args.render, str(alfa), str(beta), str(dist), *window,
                        self.texture, out] + ([picture] if picture else []), check=True, timeout=60)
        with open(out, "rb") as f:
            pixels = read_ppm(f.read())[2]
        # A white picture would prove little: every view here shows the square.
        if pixels.count(b"\xff") == len(pixels):
            raise Failure(f"the core's render of ({alfa}, {beta}, {dist}) is all white")
        return pixels

    def expect_view(self, what, expected):
        """Waits until the view window shows exactly `expected`."""
        last = [None]

        def matches():
            self.expect_running()
            last[0] = self.view_pixels()
            return last[0] == expected

        try:
            wait_for(what, matches)
        except Failure:
            path = os.path.join(self.work, "failed_view.ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n600 600\n255\n" + (last[0] or b""))
            differing = sum(1 for i in range(0, len(expected), 3)
                            if last[0] is None or last[0][i:i + 3] != expected[i:i + 3])
            raise Failure(f"{what}: {differing} of 360000 pixels differ from the core's render "
                          f"(screen saved to {path})")
        log(f"{what}: the view matches the core's render byte for byte")

    def click(self, window, point, button=1):
        self.xdotool("mousemove", "--window", window, point[0], point[1], "click", button)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def replace_text(self, window, field, text):
        """Clicks into an edit field of `window`, selects its text and types over it."""
        self.focus(window)
        self.click(window, field)
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", "30", "--", text)

    def drag(self, button, start, end):
        """Press over the view image, one pointer move, release; the points are
        in the image's pixels, the end may lie outside the image."""
        x, y, _, _ = self.geometry(self.view)
        self.xdotool("mousemove", x + start[0], y + start[1])
        self.xdotool("mousedown", button)
        self.xdotool("mousemove", x + end[0], y + end[1])
        self.xdotool("mouseup", button)

    # --- the steps ----------------------------------------------------------

    def step_start_up(self):
        def three_windows():
            self.expect_running()
            windows = self.visible_windows()
            views = [w for w, name in windows.items() if name == "Texelvue"]
            panels = [w for w, name in windows.items() if name == self.titles["panel"]]
            return (views, panels, windows) if len(views) == 1 and len(panels) == 1 else None

        views, panels, windows = wait_for("the view window and the control panel", three_windows,
                                          timeout=self.args.start_timeout)
        self.view, self.panel = views[0], panels[0]
        if self.titles["texture"] in windows.values():
            raise Failure("the texture window is shown before any texture was loaded")
        others = [name for name in windows.values() if name not in ("Texelvue", self.titles["panel"])]
        if others:
            raise Failure(f"unexpected windows at start: {others}")

        x, y, width, height = self.geometry(self.view)
        if (width, height) != (VIEW_SIZE, VIEW_SIZE):
            raise Failure(f"the view window's client area is {width} x {height}")
        if self.own_server and (x, y) != (370, 45):
            raise Failure(f"the view window is at ({x}, {y}), not (370, 45)")
        # Without a window manager there is no frame: the outer size is the inside.
        panel = self.geometry(self.panel)
        if self.own_server and panel != (67, 104, 301, 198):
            raise Failure(f"the control panel is {panel[2]} x {panel[3]} at ({panel[0]}, {panel[1]}), "
                          "not 301 x 198 at (67, 104)")
        self.expect_view("the view at start (all white)", b"\xff" * (3 * VIEW_SIZE * VIEW_SIZE))
        log("start-up: view window and control panel shown, texture window hidden")

    def start_button_pixels(self):
        self.xdotool("windowraise", self.panel)
        x, y, _, _ = self.geometry(self.panel)
        left, top, width, height = START_BUTTON_RECT
        return self.screenshot(x + left, y + top, width, height)

    def step_load_texture(self):
        start_disabled = self.start_button_pixels()
        before = set(self.visible_windows())
        self.click(self.panel, LOADING_BUTTON)

        def dialog():
            self.expect_running()
            new = [w for w in self.visible_windows() if w not in before]
            return new[0] if len(new) == 1 else None

        box = wait_for("the file dialog", dialog)
        log("file dialog open")
        self.focus(box)
        self.xdotool("type", "--delay", "30", TEXTURE_NAME)
        self.xdotool("key", "Return")
        wait_for("the file dialog to close", lambda: box not in self.visible_windows())
        texture = wait_for("the texture window",
                           lambda: [w for w, name in self.visible_windows().items()
                                   if name == self.titles["texture"]])[0]
        # The texture window's place overlaps the panel's buttons: the panel
        # stays in front, and neither window moves.
        time.sleep(0.5)
        order = self.stacking()
        if order.index(self.panel) > order.index(texture):
            raise Failure("the texture window covers the control panel after the load")
        if self.own_server and self.geometry(self.panel)[:2] != (67, 104):
            raise Failure("the control panel moved when the texture window came up")
        wait_for("Start to become usable", lambda: self.start_button_pixels() != start_disabled,
                 timeout=5)
        with open(self.texture, "rb") as f:
            if f.read() != self.texture_bytes:
                raise Failure("the bundled texture was changed by the failed fetch")
        log("texture loaded: texture window shown, Start enabled")

    def step_drag_before_start(self):
        # The view starts from the panel's values (30, 25, 50): a drag before
        # any Start and before any texture renders white and raises no box.
        before = set(self.visible_windows())
        self.drag(1, (300, 300), (310, 300))
        self.expect_view("left drag before any texture (white)", b"\xff" * (3 * VIEW_SIZE * VIEW_SIZE))
        self.expect_no_new_window(before, "a drag before Start")
        log("drag before Start: no error box")

    def step_drag_before_start_textured(self):
        # A texture loaded, still no Start: a drag shows it, from the values
        # that the first drag left.
        self.drag(3, (300, 300), (290, 300))
        self.expect_view("right drag before Start, with the texture", self.render(20, 25, 60))

    def step_start(self):
        self.click(self.panel, START_BUTTON)
        self.expect_view("Start with the fields the drags wrote", self.render(20, 25, 60))

    def step_drags(self):
        self.drag(1, (300, 300), (290, 300))
        self.expect_view("left drag 10 pixels to the left", self.render(30, 25, 60))
        self.drag(3, (300, 300), (280, 300))
        self.expect_view("right drag 20 pixels to the left", self.render(30, 25, 80))
        # The pressed button holds the pointer: a move far out of the image,
        # to the left and below, still counts in the image's pixels.
        self.drag(1, (10, 550), (-300, 610))
        self.expect_view("left drag out of the image", self.render(340, 85, 80))
        # Upward past the plane: the eye below it sees the square from below.
        self.drag(1, (300, 500), (300, 380))
        self.expect_view("left drag below the plane", self.render(340, -35, 80))

    def step_zero_width(self):
        self.replace_text(self.panel, EDIT_X2, WINDOW[0])
        before = set(self.visible_windows())
        self.click(self.panel, START_BUTTON)

        def boxes():
            self.expect_running()
            return [w for w, name in self.visible_windows().items()
                    if w not in before and name == "Texelvue"]

        found = wait_for("the error box", boxes)
        time.sleep(1.0)  # a second box would be up by now
        found = boxes()
        if len(found) != 1:
            raise Failure(f"{len(found)} error boxes instead of one")
        others = [name for w, name in self.visible_windows().items()
                  if w not in before and w not in found]
        if others:
            raise Failure(f"unexpected windows with the error box: {others}")
        log('one error box titled "Texelvue"')
        box = found[0]
        self.focus(box)
        self.xdotool("key", "Return")
        wait_for("the error box to close", lambda: box not in self.visible_windows())

        # Still answering: a good window again, and Start renders the view that
        # the drags wrote back into the panel's fields.
        self.replace_text(self.panel, EDIT_X2, WINDOW[1])
        self.click(self.panel, START_BUTTON)
        self.expect_view("Start after the error box (fields written by the drags)",
                         self.render(340, -35, 80))

    def step_presentation(self):
        # F11: the view fills the screen and is rendered at the screen's size,
        # the window's y bounds fitted to it; Esc brings the 600 x 600 view back.
        width, height = (int(n) for n in self.xdotool("getdisplaygeometry").split())
        expected = self.render(340, -35, 80, picture=f"{width}x{height}")
        self.xdotool("windowraise", self.view)
        self.focus(self.view)
        self.xdotool("key", "F11")
        wait_for("the view window to fill the screen",
                 lambda: self.expect_running() or self.geometry(self.view) == (0, 0, width, height))
        last = [None]

        def matches():
            self.expect_running()
            last[0] = self.screenshot(0, 0, width, height)
            return last[0] == expected

        try:
            wait_for("the view rendered at the screen's size", matches, timeout=30)
        except Failure:
            differing = sum(1 for i in range(0, len(expected), 3)
                            if last[0] is None or last[0][i:i + 3] != expected[i:i + 3])
            raise Failure(f"presentation mode: {differing} of {width * height} pixels differ from "
                          f"the core's render at {width} x {height}")
        log(f"presentation mode: the view at {width} x {height} matches the core's render byte for byte")
        self.xdotool("key", "Escape")
        wait_for("the view window at 600 x 600 again",
                 lambda: self.expect_running() or self.geometry(self.view)[2:] == (VIEW_SIZE, VIEW_SIZE))
        self.expect_view("the view after leaving presentation mode", self.render(340, -35, 80))

    def step_key_burst_heat_map(self):
        # The lab's heat map, the costliest picture: its menu item is the
        # fourth of the view window's context menu.
        x, y, _, _ = self.geometry(self.view)
        before = set(self.visible_windows())
        self.xdotool("mousemove", x + 300, y + 300, "click", 3)
        wait_for("the context menu", lambda: set(self.visible_windows()) - before)
        self.xdotool("key", "--delay", "60", "Down", "Down", "Down", "Down", "Return")
        rows = slice(3 * VIEW_SIZE * HEAT_ROWS[0], 3 * VIEW_SIZE * HEAT_ROWS[1])
        first = self.render(340, -35, 80, picture="heatmap")
        self.expect_view_rows("the heat map of the view", first, rows)

        # One press alone: the time of one render, to weigh the burst by.
        self.focus(self.view)
        single = self.render(339, -35, 80, picture="heatmap")
        self.xdotool("key", "Right")
        pressed = time.monotonic()
        self.expect_view_rows("the heat map after one key press", single, rows, timeout=30)
        one_render = time.monotonic() - pressed

        # A right click with nothing to render, and one while the next view
        # renders: the menu comes as soon either way.
        idle_menu = self.time_context_menu(x, y)
        self.xdotool("key", "Left")
        menu = self.time_context_menu(x, y)

        # Ten presses in half a second: only the last view's picture is
        # rendered to its end, and it comes within about one render's time.
        expected = self.render(350, -35, 80, picture="heatmap")
        if expected[rows] == single[rows]:
            raise Failure("the heat map after the burst would look as before it")
        self.xdotool("key", "--delay", "50", *(["Left"] * 10))
        last_press = time.monotonic()
        self.expect_view_rows("the heat map after ten key presses", expected, rows, timeout=30)
        burst = time.monotonic() - last_press
        log(f"heat map: one press to its picture {one_render:.2f} s; the last of ten presses to the "
            f"final picture {burst:.2f} s; a right click to the menu {idle_menu * 1000:.0f} ms idle, "
            f"{menu * 1000:.0f} ms during a render (the screen read every ~0.1 s, the windows every ~0.01 s)")

    def time_context_menu(self, x, y):
        """Seconds from a right click on the view image to its menu on the
        screen; the menu is closed again."""
        def windows():
            return set(self.xdotool("search", "--onlyvisible", "--pid", self.program.pid).split())
        before = windows()
        self.xdotool("mousemove", x + 300, y + 300, "click", 3)
        clicked = time.monotonic()
        wait_for("the context menu", lambda: windows() - before, interval=0.002)
        opened = time.monotonic() - clicked
        self.xdotool("key", "Escape")
        wait_for("the context menu to close", lambda: not windows() - before)
        return opened

    def expect_view_rows(self, what, expected, rows, timeout=10.0):
        """Waits until the view window's rows HEAT_ROWS, clear of the heat
        map's captions, show exactly those of `expected`."""
        wait_for(what, lambda: self.expect_running() or self.view_pixels()[rows] == expected[rows],
                 timeout=timeout, interval=0.02)
        log(f"{what}: rows {HEAT_ROWS[0]} to {HEAT_ROWS[1] - 1} match the core's render byte for byte")

    def step_close(self):
        self.close_window(self.view)
        try:
            status = self.program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("texelvue still runs 10 s after its view window was closed")
        if status != 0:
            raise Failure(f"texelvue ended with status {status}")
        log("view window closed: texelvue ended with status 0")

    def run(self):
        self.start_display()
        self.start_program()
        self.step_start_up()
        self.step_drag_before_start()
        self.step_load_texture()
        self.step_drag_before_start_textured()
        self.step_start()
        self.step_drags()
        self.step_zero_width()
        self.step_presentation()
        self.step_key_burst_heat_map()
        self.step_close()

    def clean_up(self):
        for process in (self.program, self.xvfb):
            if process is None or process.poll() is not None:
                continue
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)


def closed_port():
    """A port on 127.0.0.1 that nothing listens on."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def read_ppm(data):
    """Width, height and pixel bytes of a binary PPM with 8 bits a channel."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        start = i
        while not data[i:i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[i + 1:]
    if len(pixels) != 3 * width * height:
        raise Failure("PPM of the wrong length")
    return width, height, pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the texelvue executable")
    parser.add_argument("--render", required=True, help="the texelvue_e2e_render helper")
    parser.add_argument("--work-dir", help="folder for the program's copy, logs and pictures")
    parser.add_argument("--language", choices=sorted(TITLES), default="en",
                        help="the language (and locale) the program runs in")
    parser.add_argument("--data-dir", help="the program's data folder in the build (the catalogues)")
    parser.add_argument("--data-from-bin", default="../share/texelvue",
                        help="the data folder's path from the program's folder")
    parser.add_argument("--start-timeout", type=float, default=15.0,
                        help="seconds allowed for the windows to come up")
    args = parser.parse_args()
    if args.work_dir:
        shutil.rmtree(args.work_dir, ignore_errors=True)
        os.makedirs(args.work_dir)
    else:
        args.work_dir = tempfile.mkdtemp(prefix="texelvue-e2e-")

    # Ended from outside (a test timeout, Ctrl+C): still clean up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    session = Session(args)
    try:
        session.run()
    except (Failure, subprocess.SubprocessError, OSError) as failure:
        log(f"FAIL: {failure}")
        log_path = os.path.join(args.work_dir, "texelvue.log")
        if os.path.exists(log_path):
            with open(log_path, "rb") as f:
                output = f.read().decode(errors="replace").strip()
            if output:
                print("texelvue's output:\n" + output)
        return 1
    finally:
        session.clean_up()
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
