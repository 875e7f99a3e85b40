# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the tests ask of the X server, through python3-xlib: the top-level
windows of a client, the close request a window manager sends, and a grab of
the screen, kept as a PIL image.

A grab is one GetImage request, so it shows the screen at one instant; a
window that is about to go is either wholly in it or not at all.
"""

from PIL import Image
from Xlib import X, display, error
from Xlib.protocol import event


class TopLevel:
    """One mapped top-level window as the X server sees it."""

    def __init__(self, xid, name, pid, x, y, width, height, override_redirect):
        self.xid = xid
        self.name = name
        self.pid = pid
        self.rect = (x, y, width, height)
        self.override_redirect = override_redirect

    def __repr__(self):
        framed = f", frame={self.frame}, extents={self.extents}" if hasattr(self, "frame") else ""
        return (f"TopLevel(0x{self.xid:x}, {self.name!r}, pid={self.pid}, rect={self.rect}"
                f"{framed})")


class Display:
    def __init__(self, name):
        try:
            self._d = display.Display(name)
        except (error.DisplayError, error.ConnectionClosedError) as e:
            raise RuntimeError(f"cannot open X display {name}: {e}") from e
        # A window can go between two requests; the errors of requests that
        # have no reply would otherwise be printed.
        self._d.set_error_handler(lambda err, request: None)
        self._root = self._d.screen().root
        self._atoms = {}

    def close(self):
        if self._d:
            self._d.close()
            self._d = None

    def _atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self._d.intern_atom(name)
        return self._atoms[name]

    def _top_level(self, window):
        attributes = window.get_attributes()
        if attributes.map_state != X.IsViewable:
            return None
        geometry = window.get_geometry()
        name = window.get_full_property(self._atom("_NET_WM_NAME"), X.AnyPropertyType)
        pid = window.get_full_property(self._atom("_NET_WM_PID"), X.AnyPropertyType)
        text = name.value if name is not None and name.format == 8 else b""
        if isinstance(text, str):
            text = text.encode("latin-1")
        return TopLevel(window.id, text.decode("utf-8", "replace"),
                        int(pid.value[0]) if pid is not None and pid.format == 32 and len(pid.value)
                        else None,
                        geometry.x, geometry.y, geometry.width, geometry.height,
                        bool(attributes.override_redirect))

    def top_levels(self):
        """The mapped children of the root window, bottom to top."""
        self._d.sync()
        windows = []
        for child in self._root.query_tree().children:
            try:
                found = self._top_level(child)
            except error.XError:
                continue  # gone meanwhile
            if found is not None:
                windows.append(found)
        return windows

    def window_manager(self):
        """The name of the window manager that runs on the display, if one does."""
        self._d.sync()
        check = self._root.get_full_property(self._atom("_NET_SUPPORTING_WM_CHECK"),
                                             X.AnyPropertyType)
        if check is None or not check.value:
            return None
        window = self._d.create_resource_object("window", check.value[0])
        try:
            name = window.get_full_property(self._atom("_NET_WM_NAME"), X.AnyPropertyType)
        except error.XError:
            return None
        return name.value.decode("utf-8", "replace") if name is not None else ""

    def managed(self):
        """The windows a window manager manages, each with the frame it drew
        around it: the frame's place and size are those of the window the
        manager put it in, a child of the root."""
        self._d.sync()
        listed = self._root.get_full_property(self._atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        found = []
        for xid in (listed.value if listed is not None else []):
            window = self._d.create_resource_object("window", xid)
            try:
                client = self._top_level(window)
                if client is None:
                    continue
                outer = window
                while True:
                    parent = outer.query_tree().parent
                    if parent.id == self._root.id:
                        break
                    outer = parent
                frame = outer.get_geometry()
                border = 2 * frame.border_width
                origin = window.translate_coords(self._root, 0, 0)
                extents = window.get_full_property(self._atom("_NET_FRAME_EXTENTS"),
                                                   X.AnyPropertyType)
            except error.XError:
                continue  # gone meanwhile
            client.rect = (-origin.x, -origin.y, client.rect[2], client.rect[3])
            client.frame = (frame.x, frame.y, frame.width + border, frame.height + border)
            # left, right, top, bottom
            client.extents = tuple(extents.value) if extents is not None else None
            found.append(client)
        return found

    def request_close(self, xid):
        """What a window manager sends when the window's close box is pressed."""
        window = self._d.create_resource_object("window", xid)
        message = event.ClientMessage(
            window=window, client_type=self._atom("WM_PROTOCOLS"),
            data=(32, [self._atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask, propagate=False)
        self._d.sync()

    def grab(self):
        """The whole screen at one instant."""
        geometry = self._root.get_geometry()
        width, height = geometry.width, geometry.height
        reply = self._root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        formats = {f.depth: f for f in self._d.display.info.pixmap_formats}
        bpp = formats[reply.depth].bits_per_pixel if reply.depth in formats else None
        if (bpp != 32 or self._d.display.info.image_byte_order != X.LSBFirst
                or len(reply.data) < width * height * 4):
            raise RuntimeError(f"unexpected screen format: depth {reply.depth}, {bpp} bpp")
        # Little-endian 32-bit pixels are blue, green, red and a spare byte.
        image = Image.frombytes("RGB", (width, height), reply.data, "raw", "BGRX",
                                len(reply.data) // height)
        return Screen(image)


class Screen:
    """One grab of the screen."""

    def __init__(self, image):
        self.image = image
        self.width, self.height = image.size

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def count(self, rect, match):
        """How many pixels inside rect satisfy match((r, g, b))."""
        x, y, w, h = rect
        box = (max(0, x), max(0, y), min(self.width, x + w), min(self.height, y + h))
        if box[0] >= box[2] or box[1] >= box[3]:
            return 0
        return sum(1 for c in self.image.crop(box).getdata() if match(c))

    def save_png(self, path):
        self.image.save(path, "PNG")
