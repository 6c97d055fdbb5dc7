#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Small X11 helpers for the measurement and screenshot scripts (no extra packages).

  x11_window.py wait-mapped TEXT [TIMEOUT] [PID]
                                            prints the wall-clock time at which a viewable
                                            top-level window whose name holds TEXT (and,
                                            given PID, of that process) is first seen,
                                            and its id
  x11_window.py close ID                    asks the window to close, as a window
                                            manager's close button does
  x11_window.py click ID X Y                raises the window and clicks the left button
                                            at X, Y inside it, as a user does (XTest)
  x11_window.py wm-class ID                 prints the window's WM_CLASS: instance, class
  x11_window.py answers ID SECONDS          pings the window (_NET_WM_PING, which its event
                                            loop answers) again and again for SECONDS and
                                            prints the longest wait for an answer, in s
  x11_window.py wait-tray [TIMEOUT]         waits until a tray host owns the screen's
                                            system tray (_NET_SYSTEM_TRAY_S0)
"""
import ctypes
import sys
import time

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                 ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_void_p)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(XWindowAttributes)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
# A window may go between listing it and asking about it: such an error is no answer, not
# the end of the script (Xlib's own handler exits).
ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ERROR_HANDLER = ERROR_HANDLER_TYPE(lambda d, e: 0)
x.XSetErrorHandler.argtypes = [ERROR_HANDLER_TYPE]
x.XSetErrorHandler.restype = ctypes.c_void_p
x.XSetErrorHandler(ERROR_HANDLER)


def window_name(window):
    """_NET_WM_NAME (UTF-8), else WM_NAME."""
    for atom_name in (b"_NET_WM_NAME", b"WM_NAME"):
        atom = x.XInternAtom(display, atom_name, 0)
        actual, fmt = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(actual),
                                ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                                ctypes.byref(data)) == 0 and data.value:
            value = ctypes.string_at(data.value, items.value)
            x.XFree(data)
            if value:
                return value
    return b""


def window_pid(window):
    """_NET_WM_PID, or None."""
    atom = x.XInternAtom(display, b"_NET_WM_PID", 0)
    actual, fmt = ctypes.c_ulong(), ctypes.c_int()
    items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, atom, 0, 1, 0, 0, ctypes.byref(actual),
                            ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                            ctypes.byref(data)) != 0 or not data.value:
        return None
    pid = ctypes.cast(data.value, ctypes.POINTER(ctypes.c_ulong))[0] if items.value else None
    x.XFree(data)
    return pid


def viewable_named(text, pid=None, parent=None, depth=0):
    """A viewable window named TEXT among the root's children or, under a window manager,
    inside its frames (two levels down)."""
    parent = parent or x.XDefaultRootWindow(display)
    r, p = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, parent, ctypes.byref(r), ctypes.byref(p),
                        ctypes.byref(children), ctypes.byref(count)):
        return None
    windows = [children[i] for i in range(count.value)]
    if children:
        x.XFree(children)
    for window in windows:
        if text.encode() in window_name(window) and (pid is None or window_pid(window) == pid):
            attributes = XWindowAttributes()
            if x.XGetWindowAttributes(display, window, ctypes.byref(attributes)) \
                    and attributes.map_state == 2:
                return window
    if depth < 2:
        for window in windows:
            found = viewable_named(text, pid, window, depth + 1)
            if found:
                return found
    return None


if sys.argv[1] == "wait-mapped":
    start = time.monotonic()
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    # Several programs on one display may show windows of the same name.
    pid = int(sys.argv[4]) if len(sys.argv) > 4 else None
    while time.monotonic() - start < timeout:
        window = viewable_named(sys.argv[2], pid)
        if window:
            print(f"{time.time():.4f} {window}")
            sys.exit(0)
        time.sleep(0.002)
    sys.exit("no such window")
elif sys.argv[1] == "wait-tray":
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    tray = x.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)
    start = time.monotonic()
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    while time.monotonic() - start < timeout:
        if x.XGetSelectionOwner(display, tray):
            sys.exit(0)
        time.sleep(0.05)
    sys.exit("no tray host")
elif sys.argv[1] == "click":
    xtst = ctypes.CDLL("libXtst.so.6")
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                          ctypes.c_ulong]
    x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong)]
    window = int(sys.argv[2])
    # Other programs' windows on the same display may lie over it.
    x.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XRaiseWindow(display, window)
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XSync(display, 0)
    rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x.XTranslateCoordinates(display, window, x.XDefaultRootWindow(display), int(sys.argv[3]),
                            int(sys.argv[4]), ctypes.byref(rx), ctypes.byref(ry),
                            ctypes.byref(child))
    xtst.XTestFakeMotionEvent(display, -1, rx.value, ry.value, 0)
    x.XFlush(display)
    time.sleep(0.1)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x.XFlush(display)
elif sys.argv[1] == "wm-class":
    atom = x.XInternAtom(display, b"WM_CLASS", 0)
    actual, fmt = ctypes.c_ulong(), ctypes.c_int()
    items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(display, int(sys.argv[2]), atom, 0, 1024, 0, 0,
                            ctypes.byref(actual), ctypes.byref(fmt), ctypes.byref(items),
                            ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
        sys.exit("no WM_CLASS")
    value = ctypes.string_at(data.value, items.value)
    x.XFree(data)
    print(", ".join(part.decode() for part in value.split(b"\0") if part))
elif sys.argv[1] == "close":
    window = int(sys.argv[2])
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
elif sys.argv[1] == "answers":
    window = int(sys.argv[2])
    span = float(sys.argv[3])
    root = x.XDefaultRootWindow(display)
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSelectInput(display, root, 1 << 17)  # StructureNotifyMask: the answers come there
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = x.XInternAtom(display, b"_NET_WM_PING", 0)
    longest = 0.0
    start = time.monotonic()
    stamp = 1
    while time.monotonic() - start < span:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[0] = ping
        event.xclient.data[1] = stamp
        event.xclient.data[2] = window
        sent = time.monotonic()
        x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x.XFlush(display)
        answered = False
        while not answered:
            while x.XPending(display):
                got = XEvent()
                x.XNextEvent(display, ctypes.byref(got))
                answered |= got.xclient.type == 33 and got.xclient.data[0] == ping \
                    and got.xclient.data[1] == stamp
            if not answered:
                if time.monotonic() - sent > 120:
                    sys.exit("no answer within 120 s")
                time.sleep(0.001)
        longest = max(longest, time.monotonic() - sent)
        stamp += 1
        time.sleep(0.05)
    print(f"{longest:.3f}")
