#!/usr/bin/python3
"""Draws every picture Mivvo ships: the window face, the toolbar strip, the
label backgrounds, the button faces, the emoticons and the application icon.

Run it with Debian's python3 and python3-pil:  /usr/bin/python3 assets/make_art.py
It writes assets/art/ and assets/img/. The output is byte for byte the same on
every run (no randomness, no timestamps), so the committed files can be checked
against a fresh run. The build uses the committed files and never runs this.

Shapes are drawn SS times larger and shrunk with an area filter, which gives
smooth edges while leaving every untouched pixel exactly as it was.
"""

import math
import pathlib
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE / "art"
IMG = HERE / "img"
FONTS = pathlib.Path("/usr/share/fonts/truetype/dejavu")

SS = 4  # supersampling factor

# ---------------------------------------------------------------- palette

WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)  # the colour the window's outline is cut from

FRAME_TOP = (168, 211, 246)     # light-blue frame, top of the title band
FRAME = (199, 228, 251)         # light-blue frame elsewhere
FRAME_EDGE = (86, 146, 205)     # the window's outermost pixel ring
FRAME_SHINE = (232, 244, 254)   # the ring just inside it
BODY_EDGE = (144, 190, 232)     # where the white body meets the frame
PANEL_EDGE = (176, 206, 235)    # hairline around the transcript and input areas
TITLE_INK = (22, 82, 150)

STRIP_TOP = (239, 246, 254)     # the strip between transcript and input box
STRIP_BOTTOM = (224, 237, 251)
TOOLBAR_TOP = (238, 246, 255)
TOOLBAR_BOTTOM = (213, 231, 250)
TOOLBAR_LINE = (166, 199, 232)
LABEL_TOP = (248, 251, 255)
LABEL_BOTTOM = (229, 240, 252)

BUTTON_TOP = (92, 170, 242)
BUTTON_BOTTOM = (30, 111, 206)
BUTTON_EDGE = (22, 88, 168)
BUTTON_SHINE = (150, 203, 250)
BUTTON_DOWN_TOP = (26, 98, 184)
BUTTON_DOWN_BOTTOM = (52, 134, 222)
BUTTON_DOWN_EDGE = (16, 70, 138)
EXIT_TOP = (240, 120, 110)
EXIT_BOTTOM = (206, 62, 56)
EXIT_EDGE = (160, 42, 38)
EXIT_DOWN_TOP = (178, 48, 44)
EXIT_DOWN_BOTTOM = (214, 82, 74)
IDLE_TOP = (214, 229, 243)
IDLE_BOTTOM = (184, 204, 224)
IDLE_EDGE = (146, 170, 196)
IDLE_INK = (120, 146, 174)

ICON_INK = (30, 96, 172)        # small toggle and style-button glyphs
HOVER_FILL = (246, 251, 255)
HOVER_EDGE = (120, 172, 226)
DOWN_FILL = (196, 224, 249)
DOWN_EDGE = (82, 140, 204)

# ---------------------------------------------------------------- window layout

WINDOW_SIZE = (688, 588)
# Magenta pixels per row at each corner, outermost row first.
CORNER_ROWS = {
    "top_left": (8, 5, 4, 3, 2, 1),
    "top_right": (7, 5, 4, 3, 2, 1),
    "bottom_left": (8, 6, 4, 3, 2, 1),
    "bottom_right": (8, 6, 4, 3, 2, 1),
}
TITLE_BAND_END = 96                  # first row of the white body
TRANSCRIPT = (6, 102, 676, 320)      # left, top, width, height
INPUT = (6, 452, 677, 89)
STRIP_ROWS = (423, 450)              # between the transcript and the input box
TOOLBAR_SIZE = (677, 30)
STATUS_LABEL = (5, 544, 281, 36)
COUNT_LABEL = (288, 543, 95, 37)
LABEL_ROWS = (542, 580)              # the two labels' shared panel, edges included


# ---------------------------------------------------------------- drawing helpers

def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    """A picture being drawn in its own pixel coordinates on a surface SS
    times larger; result() shrinks it back."""

    def __init__(self, base):
        self.size = base.size
        self.img = base.resize((base.width * SS, base.height * SS), Image.Resampling.NEAREST)
        self.draw = ImageDraw.Draw(self.img)

    @classmethod
    def _over(cls, big, size):
        canvas = cls.__new__(cls)
        canvas.size, canvas.img, canvas.draw = size, big, ImageDraw.Draw(big)
        return canvas

    def result(self):
        return self.img.resize(self.size, Image.Resampling.BOX)

    def _c(self, colour):
        if self.img.mode == "RGBA" and len(colour) == 3:
            return colour + (255,)
        return colour

    @staticmethod
    def _box(box):
        x0, y0, x1, y1 = box
        return [round(x0 * SS), round(y0 * SS), round(x1 * SS) - 1, round(y1 * SS) - 1]

    @staticmethod
    def _pt(p):
        return (p[0] * SS - 0.5, p[1] * SS - 0.5)

    def rect(self, box, fill):
        self.draw.rectangle(self._box(box), fill=self._c(fill))

    def ellipse(self, box, fill):
        self.draw.ellipse(self._box(box), fill=self._c(fill))

    def circle(self, cx, cy, r, fill):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill)

    def rounded(self, box, radius, fill):
        self.draw.rounded_rectangle(self._box(box), radius=radius * SS, fill=self._c(fill))

    def polygon(self, points, fill):
        self.draw.polygon([self._pt(p) for p in points], fill=self._c(fill))

    def stroke(self, points, width, fill):
        """A polyline with round ends and joins."""
        pts = [self._pt(p) for p in points]
        fill = self._c(fill)
        if len(pts) > 1:
            self.draw.line(pts, fill=fill, width=max(1, round(width * SS)), joint="curve")
        r = width * SS / 2
        for x, y in pts:
            self.draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, cx, cy, rx, ry, start, end, width, fill):
        """Part of an ellipse's outline; angles in degrees, 0 at three o'clock,
        90 at six o'clock."""
        self.stroke(arc_points(cx, cy, rx, ry, start, end), width, fill)

    def ring(self, cx, cy, r, width, fill):
        self.arc(cx, cy, r, r, 0, 360, width, fill)

    def gradient(self, box, radius, top, bottom):
        """A rounded rectangle filled top to bottom from one colour to another."""
        x0, y0, x1, y1 = self._box(box)
        w, h = x1 - x0 + 1, y1 - y0 + 1
        fill = Image.new(self.img.mode, (w, h))
        d = ImageDraw.Draw(fill)
        for j in range(h):
            d.line([(0, j), (w - 1, j)], fill=self._c(lerp(top, bottom, j / max(1, h - 1))))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius * SS, fill=255)
        self.img.paste(fill, (x0, y0), mask)

    def ball(self, cx, cy, r, inner, outer, light=(-0.45, -0.55)):
        """A disc shaded as if lit from above left."""
        steps = 28
        for k in range(steps):
            t = k / steps
            rk = r * (1 - 0.9 * t)
            shift = (r - rk) * 0.55
            self.circle(cx + light[0] * shift, cy + light[1] * shift, rk, lerp(outer, inner, t ** 0.8))

    def text(self, xy, s, font_file, size, fill, anchor="ls"):
        font = ImageFont.truetype(str(FONTS / font_file), size * SS)
        self.draw.text((xy[0] * SS, xy[1] * SS), s, font=font, fill=self._c(fill), anchor=anchor)

    def clipped(self, shape, paint):
        """Paints with paint(canvas), keeping only what falls inside
        shape(canvas, fill)."""
        layer = Canvas._over(self.img.copy(), self.size)
        paint(layer)
        mask = Canvas._over(Image.new("L", self.img.size, 0), self.size)
        shape(mask, 255)
        self.img.paste(layer.img, (0, 0), mask.img)


def arc_points(cx, cy, rx, ry, start, end, step=6):
    n = max(2, int(abs(end - start) / step) + 1)
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / (n - 1))),
             cy + ry * math.sin(math.radians(start + (end - start) * i / (n - 1)))) for i in range(n)]


def heart_points(cx, cy, size):
    """A heart about size wide, centred on cx, cy."""
    pts = []
    for i in range(72):
        t = 2 * math.pi * i / 72
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34, cy - (y + 2.5) * size / 34))
    return pts


def row_gradient(size, top, bottom, first_row=0, rows=None):
    """A picture whose every row has one colour, fading from top to bottom
    over `rows` rows starting at first_row (so pieces of one band match)."""
    w, h = size
    rows = rows or h
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for j in range(h):
        d.line([(0, j), (w - 1, j)], fill=lerp(top, bottom, min(1, max(0, (first_row + j) / max(1, rows - 1)))))
    return img


# ---------------------------------------------------------------- saving

def to_palette(rgb, transparent=None):
    """An exact palette picture when the colours fit, otherwise a median-cut
    one without dithering. transparent: an L mask, 255 where the picture shows
    through; those pixels get their own palette entry."""
    room = 255 if transparent is not None else 256
    colours = rgb.getcolors(room)
    if colours is not None:
        palette = sorted(c for _, c in colours)
        index = {c: i for i, c in enumerate(palette)}
        pal = Image.new("P", rgb.size)
        pal.putdata([index[c] for c in rgb.getdata()])
        flat = [v for c in palette for v in c]
    else:
        pal = rgb.quantize(colors=room, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        flat = pal.getpalette()[: 3 * room]
    clear = None
    if transparent is not None:
        clear = len(flat) // 3
        flat += list(WHITE)
        data = [clear if t else p for p, t in zip(pal.getdata(), transparent.getdata())]
        pal.putdata(data)
    pal.putpalette(flat)
    return pal, clear


def save_gif(rgb, path, transparent=None):
    pal, clear = to_palette(rgb, transparent)
    options = {"optimize": False}
    if clear is not None:
        options["transparency"] = clear
    pal.save(path, "GIF", **options)
    return pal


def save_ico(rgba, path):
    """One 64 x 64 image, 24 bits per pixel, with the AND mask for the shape."""
    w, h = rgba.size
    xor = bytearray()
    mask = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up rows
        bits = 0
        row_mask = bytearray()
        for x in range(w):
            r, g, b, a = rgba.getpixel((x, y))
            opaque = a >= 128
            xor += bytes((b, g, r) if opaque else (0, 0, 0))
            bits = (bits << 1) | (0 if opaque else 1)
            if x % 8 == 7:
                row_mask.append(bits)
                bits = 0
        row_mask += bytes(-len(row_mask) % 4)
        mask += row_mask
        xor += bytes(-(w * 3) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 24, len(image), 6 + 16)
    path.write_bytes(directory + entry + image)


# ---------------------------------------------------------------- the window face

def corner_pixels():
    """The pixels that round the window's corners off."""
    w, h = WINDOW_SIZE
    cut = set()
    for corner, rows in CORNER_ROWS.items():
        for depth, count in enumerate(rows):
            y = depth if corner.startswith("top") else h - 1 - depth
            xs = range(count) if corner.endswith("left") else range(w - count, w)
            cut.update((x, y) for x in xs)
    return cut


def draw_edge(face, cut):
    """Outlines the window along its outer pixels, corners included, with a
    lighter ring just inside."""
    w, h = face.size

    def inside(p):
        return 0 <= p[0] < w and 0 <= p[1] < h and p not in cut

    def around(p):
        x, y = p
        return ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))

    candidates = {(x, y) for x in range(w) for y in (0, h - 1)}
    candidates |= {(x, y) for y in range(h) for x in (0, w - 1)}
    candidates |= {q for p in cut for q in around(p)}
    ring = {p for p in candidates if inside(p) and not all(inside(q) for q in around(p))}
    shine = {q for p in ring for q in around(p) if inside(q) and q not in ring}
    for p in shine:
        face.putpixel(p, FRAME_SHINE)
    for p in ring:
        face.putpixel(p, FRAME_EDGE)


def draw_title_bubbles(face):
    """Faint speech bubbles drifting across the title band."""
    band = face.crop((0, 0, face.width, TITLE_BAND_END)).convert("RGBA")
    layer = Canvas(Image.new("RGBA", band.size, (0, 0, 0, 0)))
    for x, y, r, alpha in ((268, 58, 15, 70), (322, 30, 10, 60), (372, 66, 19, 50),
                           (438, 34, 13, 45), (492, 70, 9, 40), (530, 44, 16, 32)):
        tint = (255, 255, 255, alpha)
        layer.polygon([(x - r * 0.5, y + r * 0.6), (x - r * 0.9, y + r * 1.25), (x + r * 0.1, y + r * 0.85)], tint)
        layer.ellipse((x - r * 1.25, y - r, x + r * 1.25, y + r), tint)
    band.alpha_composite(layer.result())
    face.paste(band.convert("RGB"), (0, 0))


def draw_title(face, logo):
    """The logo and the name in the band along the top."""
    face.paste(logo, (18, 20), logo)
    d = ImageDraw.Draw(face)
    font = ImageFont.truetype(str(FONTS / "DejaVuSans-Bold.ttf"), 36)
    d.text((86, 63), "Mivvo", font=font, fill=FRAME_SHINE, anchor="ls")
    d.text((86, 62), "Mivvo", font=font, fill=TITLE_INK, anchor="ls")


def draw_window_face(logo):
    w, h = WINDOW_SIZE
    face = Image.new("RGB", WINDOW_SIZE, FRAME)
    face.paste(row_gradient((w, TITLE_BAND_END), FRAME_TOP, FRAME), (0, 0))
    draw_title_bubbles(face)
    draw_title(face, logo)
    d = ImageDraw.Draw(face)

    # The white body holding everything below the title band.
    d.rounded_rectangle([3, TITLE_BAND_END, w - 4, h - 4], radius=4, fill=WHITE, outline=BODY_EDGE)

    # Transcript, the strip below it and the input box, framed as one column
    # with a pixel of white inside the frame.
    tx, ty, tw, th = TRANSCRIPT
    ix, iy, iw, ih = INPUT
    left = ix - 2
    d.rectangle([left, ty - 1, tx + tw, ty + th], outline=PANEL_EDGE)
    s0, s1 = STRIP_ROWS
    face.paste(row_gradient((ix + iw - left - 1, s1 - s0 + 1), STRIP_TOP, STRIP_BOTTOM), (left + 1, s0))
    d.line([(left, s0), (left, s1)], fill=PANEL_EDGE)
    d.line([(ix + iw, s0 - 1), (ix + iw, s1)], fill=PANEL_EDGE)
    d.rectangle([left, iy - 1, ix + iw, iy + ih], outline=PANEL_EDGE)

    # One panel behind the two labels, hanging from the input box's frame,
    # with a divider between them; its rows fade exactly as the labels' own
    # pictures do.
    l0, l1 = LABEL_ROWS
    sx, _, sw, _ = STATUS_LABEL
    cx, _, cw, _ = COUNT_LABEL
    above = 4  # drawn taller, so that only its lower corners are rounded
    rows = l1 - l0 + 1
    panel = row_gradient((cx + cw - left + 1, rows + above), LABEL_TOP, LABEL_BOTTOM, -above, rows)
    pd = ImageDraw.Draw(panel)
    pd.rounded_rectangle([0, 0, panel.width - 1, panel.height - 1], radius=3, outline=PANEL_EDGE)
    mask = Image.new("L", panel.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, panel.width - 1, panel.height - 1], radius=3, fill=255)
    face.paste(panel.crop((0, above, panel.width, panel.height)), (left, l0),
               mask.crop((0, above, panel.width, panel.height)))
    d.line([(sx + sw, l0), (sx + sw, l1 - 1)], fill=PANEL_EDGE)
    d.line([(sx + sw + 1, l0), (sx + sw + 1, l1 - 1)], fill=WHITE)

    cut = corner_pixels()
    draw_edge(face, cut)
    for p in cut:
        face.putpixel(p, MAGENTA)
    stray = [p for p in ((x, y) for x in range(w) for y in range(h))
             if face.getpixel(p) == MAGENTA and p not in cut]
    assert not stray, f"magenta outside the corners at {stray[:5]}"
    return face


def draw_toolbar():
    w, h = TOOLBAR_SIZE
    bar = row_gradient(TOOLBAR_SIZE, TOOLBAR_TOP, TOOLBAR_BOTTOM)
    d = ImageDraw.Draw(bar)
    d.line([(0, 0), (w - 1, 0)], fill=TOOLBAR_LINE)
    d.line([(0, 1), (w - 1, 1)], fill=WHITE)
    d.line([(0, h - 1), (w - 1, h - 1)], fill=TOOLBAR_LINE)
    # Its last column lies on the transcript's right frame line: keep the line.
    d.line([(w - 1, 0), (w - 1, h - 1)], fill=PANEL_EDGE)
    # Group separators: face | size | bold italic underline | colour.
    for x in (110, 170, 263):
        d.line([(x, 6), (x, h - 7)], fill=TOOLBAR_LINE)
        d.line([(x + 1, 6), (x + 1, h - 7)], fill=WHITE)
    return bar


def draw_labels():
    """The labels' backgrounds: the panel's fade, row for row where each
    label sits, the same all along so that any width of label fits."""
    l0, l1 = LABEL_ROWS
    rows = l1 - l0 + 1
    status = row_gradient((373, 37), LABEL_TOP, LABEL_BOTTOM, STATUS_LABEL[1] - l0, rows)
    count = row_gradient((93, 38), LABEL_TOP, LABEL_BOTTOM, COUNT_LABEL[1] - l0, rows)
    return status, count


# ---------------------------------------------------------------- buttons

# name: (position on the window or the toolbar, control size, picture size)
WINDOW_BUTTONS = {
    "minimise": ((570, 0), (32, 23), (32, 27)),
    "idle": ((601, 0), (32, 23), (32, 27)),
    "exit": ((631, 0), (49, 26), (49, 27)),
    "search": ((384, 546), (147, 30), (149, 32)),
    "send": ((539, 547), (128, 30), (129, 32)),
    "toolbar_toggle": ((598, 426), (25, 24), (25, 24)),
    "emoticon_toggle": ((636, 422), (29, 25), (30, 28)),
}
TOOLBAR_BUTTONS = {
    "bold": ((176, 5), (21, 18), (22, 18)),
    "italic": ((208, 6), (20, 15), (20, 15)),
    "underline": ((239, 5), (18, 15), (19, 17)),
}


def backdrop(surface, placement):
    """What lies under a button: its picture starts as that piece of the
    window or toolbar, so its margins blend in however it is fitted."""
    (x, y), _, (pw, ph) = placement
    return surface.crop((x, y, x + pw, y + ph))


def visible_box(placement):
    """The part of a picture that shows whether the window draws it from the
    control's top-left corner or centred on it."""
    _, (cw, ch), (pw, ph) = placement
    return (math.ceil((pw - cw) / 2), math.ceil((ph - ch) / 2), cw, ch)


def caption_tab(base, x0, x1, pressed, colours, glyph):
    """A button hanging from the window's top edge, rounded at the bottom."""
    top, bottom, edge = colours
    c = Canvas(base)
    bottom_row = 22
    c.rounded((x0, -6, x1, bottom_row), 4, edge)
    c.clipped(lambda cv, f: cv.rounded((x0 + 1, -6, x1 - 1, bottom_row - 1), 3, f),
              lambda cv: cv.gradient((x0, 1, x1, bottom_row), 0, top, bottom))
    glyph(c, (x0 + x1) / 2, 11.5 + (1 if pressed else 0))
    return c.result()


def glyph_bar(c, cx, cy):
    c.rounded((cx - 5.5, cy + 1.5, cx + 5.5, cy + 4), 1, WHITE)


def glyph_square(c, cx, cy):
    c.rounded((cx - 5, cy - 4.5, cx + 5, cy + 4.5), 1, IDLE_INK)
    c.rect((cx - 3.6, cy - 2.2, cx + 3.6, cy + 3.1), IDLE_TOP)


def glyph_cross(c, cx, cy):
    for sign in (1, -1):
        c.stroke([(cx - 4.5, cy - 4.5 * sign), (cx + 4.5, cy + 4.5 * sign)], 2.2, WHITE)


def caption_buttons(face):
    buttons = {}
    blue = [(BUTTON_TOP, BUTTON_BOTTOM, BUTTON_EDGE), (BUTTON_DOWN_TOP, BUTTON_DOWN_BOTTOM, BUTTON_DOWN_EDGE)]
    red = [(EXIT_TOP, EXIT_BOTTOM, EXIT_EDGE), (EXIT_DOWN_TOP, EXIT_DOWN_BOTTOM, EXIT_EDGE)]
    idle = [(IDLE_TOP, IDLE_BOTTOM, IDLE_EDGE), (IDLE_BOTTOM, IDLE_TOP, IDLE_EDGE)]
    # The three overlap by a column or two; each leaves those columns to the
    # window so that the two-pixel gaps between them look alike.
    for name, (x0, x1), colours, glyph in (("minimise", (0, 30), blue, glyph_bar),
                                           ("idle", (1, 30), idle, glyph_square),
                                           ("exit", (2, 48), red, glyph_cross)):
        base = backdrop(face, WINDOW_BUTTONS[name])
        buttons[name] = [caption_tab(base, x0, x1, pressed, colours[pressed], glyph)
                         for pressed in (False, True)]
    return buttons


def glyph_magnifier(c, cx, cy):
    lx, ly, r = cx - 2.2, cy - 2.2, 6.6
    c.ring(lx, ly, r, 2.6, WHITE)
    d = (r + 1) / math.sqrt(2)
    c.stroke([(lx + d, ly + d), (lx + d + 5, ly + d + 5)], 3.6, WHITE)


def glyph_plane(c, cx, cy):
    """A paper plane heading up and to the right."""
    def p(x, y):
        return (cx + 1.15 * x, cy + 1.15 * y)
    tip, tail, notch, keel = p(10, -8), p(-10.5, 0), p(-2.6, 2.6), p(-0.8, 9)
    c.polygon([tail, tip, notch], WHITE)
    c.polygon([notch, tip, keel], (190, 220, 250))
    c.stroke([notch, tip], 0.6, (150, 192, 238))


def action_button(base, box, pressed, glyph):
    x0, y0, x1, y1 = box
    c = Canvas(base)
    if not pressed:
        c.rounded((x0, y0 + 1, x1, y1 + 1), 5, (200, 218, 238))
    top, bottom, edge = ((BUTTON_DOWN_TOP, BUTTON_DOWN_BOTTOM, BUTTON_DOWN_EDGE) if pressed
                         else (BUTTON_TOP, BUTTON_BOTTOM, BUTTON_EDGE))
    c.rounded(box, 5, edge)
    c.gradient((x0 + 1, y0 + 1, x1 - 1, y1 - 1), 4, top, bottom)
    if not pressed:
        c.stroke([(x0 + 5, y0 + 1.6), (x1 - 5, y0 + 1.6)], 0.9, BUTTON_SHINE)
    glyph(c, (x0 + x1) / 2, (y0 + y1) / 2 + (1 if pressed else 0))
    return c.result()


def action_buttons(face):
    buttons = {}
    for name, glyph in (("search", glyph_magnifier), ("send", glyph_plane)):
        placement = WINDOW_BUTTONS[name]
        vx, vy, vw, vh = visible_box(placement)
        box = (vx + 1, vy + 1, vw - 1, vh - 1)
        base = backdrop(face, placement)
        buttons[name] = [action_button(base, box, pressed, glyph) for pressed in (False, True)]
    return buttons


def glyph_letter_a(c, cx, cy, ink):
    c.text((cx - 3.5, cy + 4.6), "A", "DejaVuSans-Bold.ttf", 13, ink, anchor="ms")
    for k, dy in enumerate((-3.5, 0.5, 4.5)):
        c.stroke([(cx + 3, cy + dy), (cx + 7.5 - 1.5 * (k == 1), cy + dy)], 1.3, ink)


def glyph_smiley(c, cx, cy, ink):
    c.circle(cx, cy, 7.6, (196, 124, 18))
    c.ball(cx, cy, 6.8, (255, 232, 120), (250, 178, 28))
    for dx in (-2.5, 2.5):
        c.ellipse((cx + dx - 0.9, cy - 3.3, cx + dx + 0.9, cy - 0.6), (82, 50, 16))
    c.arc(cx, cy + 0.2, 3.9, 3.4, 25, 155, 1.2, (82, 50, 16))


def square_button(base, box, state, glyph):
    """A small square button on a light strip: 0 normal, 1 mouse over,
    2 pressed. Normal faces get a quiet white box on the strip between the
    transcript and the input box, and none on the toolbar."""
    c = Canvas(base)
    x0, y0, x1, y1 = box
    fill, edge, ink = {
        "plain": (None, None, ICON_INK),
        "normal": ((255, 255, 255), (178, 208, 238), ICON_INK),
        "hover": (HOVER_FILL, HOVER_EDGE, ICON_INK),
        "down": (DOWN_FILL, DOWN_EDGE, (18, 70, 140)),
    }[state]
    if fill is not None:
        c.rounded(box, 3.5, edge)
        low = lerp(fill, (0, 60, 140), 0.06)
        c.gradient((x0 + 1, y0 + 1, x1 - 1, y1 - 1), 2.5, low if state == "down" else fill,
                   fill if state == "down" else low)
    glyph(c, (x0 + x1) / 2, (y0 + y1) / 2 + (0.5 if state == "down" else 0), ink)
    return c.result()


def strip_buttons(face):
    buttons = {}
    # Both boxes share rows 426-446 of the window so that they line up.
    for name, glyph, box in (("toolbar_toggle", glyph_letter_a, (1, 0, 24, 21)),
                             ("emoticon_toggle", glyph_smiley, (3, 4, 26, 25))):
        base = backdrop(face, WINDOW_BUTTONS[name])
        buttons[name] = [square_button(base, box, state, glyph) for state in ("normal", "down")]
    return buttons


def glyph_bold(c, cx, cy, ink):
    c.text((cx, cy + 4.4), "B", "DejaVuSans-Bold.ttf", 12, ink, anchor="ms")


def glyph_italic(c, cx, cy, ink):
    c.text((cx, cy + 4.4), "I", "DejaVuSerif-BoldItalic.ttf", 12, ink, anchor="ms")


def glyph_underline(c, cx, cy, ink):
    c.text((cx, cy + 3.2), "U", "DejaVuSans-Bold.ttf", 11, ink, anchor="ms")
    c.stroke([(cx - 4, cy + 5), (cx + 4, cy + 5)], 1.1, ink)


def style_buttons(toolbar):
    buttons = {}
    # Boxes share rows 6-19 of the toolbar.
    for name, glyph, box in (("bold", glyph_bold, (1, 1, 21, 15)),
                             ("italic", glyph_italic, (0, 0, 20, 14)),
                             ("underline", glyph_underline, (1, 1, 18, 15))):
        base = backdrop(toolbar, TOOLBAR_BUTTONS[name])
        buttons[name] = [square_button(base, box, state, glyph) for state in ("plain", "hover", "down")]
    return buttons


# ---------------------------------------------------------------- emoticons
# Drawn on a 24 x 24 grid; face() fills most of it.

YELLOW = ((255, 232, 120), (250, 178, 28), (196, 124, 18))   # inner, outer, edge
RED_FACE = ((255, 178, 130), (236, 86, 52), (166, 48, 30))
GREEN_FACE = ((216, 240, 156), (140, 198, 86), (84, 138, 50))
PURPLE_FACE = ((210, 172, 242), (146, 88, 206), (90, 46, 148))
INK = (82, 50, 16)
MOUTH = (150, 42, 36)
TONGUE = (246, 112, 132)
CHEEK = (255, 156, 150)
TEAR = (84, 168, 240)
HEART = (232, 48, 72)
HEART_LIGHT = (255, 130, 140)
HEART_EDGE = (160, 20, 44)


def face(c, colours=YELLOW, cx=12, cy=12, r=10.6):
    inner, outer, edge = colours
    c.circle(cx, cy, r, edge)
    c.ball(cx, cy, r - 0.9, inner, outer)


def dot_eyes(c, y=9.4, dx=3.7, w=2.3, h=3.3):
    for x in (12 - dx, 12 + dx):
        c.ellipse((x - w / 2, y - h / 2, x + w / 2, y + h / 2), INK)


def happy_eye(c, x, y=9.8):      # closed, curved up
    c.arc(x, y + 1.1, 2.1, 2, 200, 340, 1.35, INK)


def shut_eye(c, x, y=9.6):       # closed, curved down
    c.arc(x, y - 0.9, 2.1, 1.7, 20, 160, 1.35, INK)


def smile(c, cx=12, cy=12.6, rx=5.2, ry=4.4, width=1.45):
    c.arc(cx, cy, rx, ry, 25, 155, width, INK)


def frown(c, cy=19.2, rx=4.4, ry=3.4):
    c.arc(12, cy, rx, ry, 210, 330, 1.45, INK)


def brows(c, left, right, width=1.3):
    c.stroke(left, width, INK)
    c.stroke(right, width, INK)


def round_mouth(c, box):
    """A small open "o" mouth."""
    x0, y0, x1, y1 = box
    c.ellipse(box, INK)
    c.ellipse((x0 + 0.8, y0 + 0.8, x1 - 0.8, y1 - 0.8), MOUTH)


def cheeks(c, top, bottom, inset=3.8, width=4.8):
    c.ellipse((inset, top, inset + width, bottom), CHEEK)
    c.ellipse((24 - inset - width, top, 24 - inset, bottom), CHEEK)


def open_mouth(c, top=13.2, rx=5.6, ry=5.4, tongue=True, teeth=False):
    """A mouth open in a D shape, flat along the top."""
    outline = arc_points(12, top, rx, ry, 0, 180)

    def paint(cv):
        cv.polygon(outline, MOUTH)
        if tongue:
            cv.ellipse((12 - 3.4, top + ry - 3, 12 + 3.4, top + ry + 2), TONGUE)
        if teeth:
            cv.rect((0, top - 1, 24, top + 1.9), WHITE)

    c.clipped(lambda cv, f: cv.polygon(outline, f), paint)
    c.stroke(outline + [outline[0]], 0.9, INK)


def drop(c, cx, cy, r, colour=TEAR):
    c.polygon(arc_points(cx, cy, r, r, -35, 215) + [(cx, cy - 2.3 * r)], colour)
    c.circle(cx - r * 0.35, cy - r * 0.1, r * 0.28, (200, 232, 255))


def heart(c, cx, cy, size, fill=HEART, edge=HEART_EDGE, shine=True):
    c.polygon(heart_points(cx, cy, size), edge)
    inner = heart_points(cx, cy + size * 0.02, size * 0.86)
    c.clipped(lambda cv, f: cv.polygon(inner, f),
              lambda cv: cv.ball(cx - size * 0.12, cy - size * 0.05, size * 0.62, HEART_LIGHT, fill))
    if shine:
        c.ellipse((cx - size * 0.33, cy - size * 0.3, cx - size * 0.14, cy - size * 0.14), (255, 214, 218))


def wavy(c, x0, x1, y, amplitude, waves, width=1.3, colour=INK):
    pts = [(x0 + (x1 - x0) * i / 24, y + amplitude * math.sin(2 * math.pi * waves * i / 24)) for i in range(25)]
    c.stroke(pts, width, colour)


def leaf(c, base, tip, width, colour):
    (bx, by), (tx, ty) = base, tip
    length = math.hypot(tx - bx, ty - by)
    nx, ny = -(ty - by) / length, (tx - bx) / length
    side1 = [(bx + (tx - bx) * t + nx * width * math.sin(math.pi * t),
              by + (ty - by) * t + ny * width * math.sin(math.pi * t)) for t in (i / 12 for i in range(13))]
    side2 = [(bx + (tx - bx) * t - nx * width * math.sin(math.pi * t),
              by + (ty - by) * t - ny * width * math.sin(math.pi * t)) for t in (i / 12 for i in range(12, -1, -1))]
    c.polygon(side1 + side2, colour)


def star(c, cx, cy, r, colour, points=5, inner=0.45):
    pts = []
    for k in range(2 * points):
        a = math.radians(-90 + 180 * k / points)
        rk = r if k % 2 == 0 else r * inner
        pts.append((cx + rk * math.cos(a), cy + rk * math.sin(a)))
    c.polygon(pts, colour)


def e_smile(c):
    face(c)
    dot_eyes(c)
    smile(c)


def e_grin(c):
    face(c)
    dot_eyes(c, y=8.8)
    open_mouth(c, top=12.6, rx=6.3, ry=5, tongue=False, teeth=True)


def e_laugh(c):
    face(c)
    happy_eye(c, 8.1, 8.8)
    happy_eye(c, 15.9, 8.8)
    open_mouth(c, top=12.2, rx=6.4, ry=6.8)


def e_wink(c):
    face(c)
    c.ellipse((7.15, 7.75, 9.45, 11.05), INK)
    happy_eye(c, 15.8)
    smile(c, cx=12.3, cy=12.8, rx=5.4, ry=4.4)


def e_tongue(c):
    face(c)
    dot_eyes(c)
    c.rounded((11.6, 14.2, 17.4, 21.2), 2.9, (196, 64, 86))
    c.rounded((12.3, 14.2, 16.7, 20.5), 2.3, TONGUE)
    c.stroke([(14.5, 15.8), (14.5, 18.4)], 0.8, (214, 76, 100))
    c.stroke(arc_points(12, 11.2, 5.5, 4, 35, 145), 1.45, INK)


def e_sad(c):
    face(c)
    brows(c, [(5.8, 7.2), (9.6, 5.6)], [(14.4, 5.6), (18.2, 7.2)])
    dot_eyes(c, y=10.2, h=3)
    frown(c)


def e_cry(c):
    face(c)
    brows(c, [(5.8, 6.8), (9.6, 5.2)], [(14.4, 5.2), (18.2, 6.8)])
    shut_eye(c, 8.3, 10.2)
    shut_eye(c, 15.7, 10.2)
    c.rounded((5.6, 10.4, 8.2, 21.2), 1.3, TEAR)
    c.rounded((15.8, 10.4, 18.4, 21.2), 1.3, TEAR)
    mouth = arc_points(12, 19, 3.6, 4.2, 180, 360)
    c.polygon(mouth, MOUTH)
    c.stroke(mouth + [mouth[0]], 0.9, INK)


def e_angry(c):
    face(c, RED_FACE)
    brows(c, [(5.4, 6.2), (10.2, 8.6)], [(13.8, 8.6), (18.6, 6.2)], width=1.7)
    dot_eyes(c, y=11, w=2.2, h=2.5)
    frown(c, cy=20.2, rx=4.6, ry=3.2)


def e_surprised(c):
    face(c)
    c.arc(8.3, 6.6, 2.4, 1.4, 200, 340, 1.2, INK)
    c.arc(15.7, 6.6, 2.4, 1.4, 200, 340, 1.2, INK)
    for x in (8.3, 15.7):
        c.circle(x, 9.8, 1.8, INK)
        c.circle(x - 0.5, 9.2, 0.55, WHITE)
    round_mouth(c, (9.4, 13.6, 14.6, 19.8))


def e_cool(c):
    face(c)
    dark = (34, 36, 48)
    c.rounded((4, 7.2, 11.2, 12.6), 2.4, dark)
    c.rounded((12.8, 7.2, 20, 12.6), 2.4, dark)
    c.stroke([(10.5, 8.4), (13.5, 8.4)], 1.3, dark)
    c.stroke([(2.4, 8), (4.5, 8.4)], 1.1, dark)
    c.stroke([(19.5, 8.4), (21.6, 8)], 1.1, dark)
    c.stroke([(5.6, 8.6), (7.2, 8.6)], 0.8, (150, 160, 190))
    c.stroke([(14.4, 8.6), (16, 8.6)], 0.8, (150, 160, 190))
    c.arc(13, 13, 5, 4.2, 30, 120, 1.45, INK)


def e_kiss(c):
    face(c)
    shut_eye(c, 8.3)
    shut_eye(c, 15.7)
    lips = (214, 48, 72)
    c.arc(11.6, 14.2, 1.7, 1.2, -100, 100, 1.4, lips)
    c.arc(11.6, 16.6, 1.7, 1.2, -100, 100, 1.4, lips)
    heart(c, 18.8, 17.6, 8.4, shine=False)


def e_blush(c):
    face(c)
    cheeks(c, 11.6, 14.6)
    happy_eye(c, 8.3)
    happy_eye(c, 15.7)
    smile(c, cy=13, rx=4.2, ry=3.6)


def e_sleepy(c):
    face(c, cx=11, cy=13, r=10)
    shut_eye(c, 7.5, 11.8)
    shut_eye(c, 14.5, 11.8)
    round_mouth(c, (9.6, 15.4, 12.4, 18.8))
    blue = (46, 120, 214)
    c.stroke([(16.6, 1.2), (20.6, 1.2), (16.6, 5.6), (20.6, 5.6)], 1.2, blue)
    c.stroke([(21.2, 6.4), (23.2, 6.4), (21.2, 8.8), (23.2, 8.8)], 0.9, blue)


def e_confused(c):
    face(c)
    c.stroke([(5.8, 6.4), (9.8, 7.4)], 1.2, INK)
    c.arc(15.8, 6.2, 2.4, 1.8, 200, 340, 1.2, INK)
    c.ellipse((7.3, 9, 9.3, 11.4), INK)
    c.ellipse((14.6, 8.2, 17, 11.6), INK)
    pts = [(7.8, 16.8), (9.6, 15.4), (11.4, 16.6), (13.2, 15.2), (15, 16.2), (16.6, 14.8)]
    c.stroke(pts, 1.3, INK)


def e_shy(c):
    face(c)
    cheeks(c, 11.4, 15.2, 3.4, 5.4)
    hatch = (214, 70, 86)
    for x in (4.6, 6.6):
        c.stroke([(x + 1.3, 11.8), (x, 14.6)], 0.9, hatch)
        c.stroke([(x + 12.1, 11.8), (x + 10.8, 14.6)], 0.9, hatch)
    c.ellipse((6.6, 9.8, 8.8, 12), INK)
    c.ellipse((14.2, 9.8, 16.4, 12), INK)
    c.arc(8.2, 7, 2, 1.2, 200, 320, 1, INK)
    c.arc(15.8, 7, 2, 1.2, 220, 340, 1, INK)
    wavy(c, 10, 14, 16.2, 0.5, 1, 1.1)


def e_love(c):
    face(c)
    heart(c, 8, 9.6, 7.2, shine=False)
    heart(c, 16, 9.6, 7.2, shine=False)
    open_mouth(c, top=14, rx=4.4, ry=4.2)


def e_sick(c):
    face(c, GREEN_FACE)
    green_ink = (46, 80, 30)
    for x in (8.3, 15.7):
        c.clipped(lambda cv, f: cv.rect((0, 9.6, 24, 24), f),
                  lambda cv, x=x: cv.ellipse((x - 1.3, 7.6, x + 1.3, 11.6), green_ink))
        c.stroke([(x - 2.2, 9.6), (x + 2.2, 9.6)], 1.1, green_ink)
    wavy(c, 6.6, 12.4, 16.4, 0.8, 1, 1.3, green_ink)
    c.stroke([(11, 16.2), (20.6, 19.6)], 2.4, (120, 130, 140))
    c.stroke([(11, 16.2), (20.6, 19.6)], 1.4, (240, 244, 248))
    c.circle(20.4, 19.6, 1.8, (208, 40, 40))


def e_nerd(c):
    face(c)
    frame = (40, 44, 60)
    for x in (7.9, 16.1):
        c.circle(x, 9.8, 3.5, frame)
        c.circle(x, 9.8, 2.6, (236, 246, 255))
        c.circle(x, 10.1, 1.1, INK)
    c.stroke([(11.3, 9.2), (12.7, 9.2)], 1.1, frame)
    c.stroke([(2.2, 8.8), (4.6, 9.2)], 1, frame)
    c.stroke([(19.4, 9.2), (21.8, 8.8)], 1, frame)
    c.rect((10.2, 16.4, 13.8, 19), INK)
    c.rect((10.7, 16.4, 11.8, 18.5), WHITE)
    c.rect((12.2, 16.4, 13.3, 18.5), WHITE)
    c.stroke(arc_points(12, 13, 5, 3.6, 30, 150), 1.45, INK)


def e_devil(c):
    horn = (110, 40, 150)
    c.polygon([(2.6, 0.6), (9, 4.6), (4.6, 8.6)], horn)
    c.polygon([(21.4, 0.6), (15, 4.6), (19.4, 8.6)], horn)
    face(c, PURPLE_FACE, cy=12.6, r=10.2)
    ink = (52, 20, 80)
    c.stroke([(5.6, 7.6), (10, 9.6)], 1.6, ink)
    c.stroke([(14, 9.6), (18.4, 7.6)], 1.6, ink)
    c.ellipse((7.2, 10.2, 9.6, 12.6), ink)
    c.ellipse((14.4, 10.2, 16.8, 12.6), ink)
    c.arc(12, 11.8, 6.4, 5.6, 20, 160, 1.5, ink)
    c.stroke([(5.6, 13.4), (6.6, 14.6)], 1.2, ink)
    c.stroke([(18.4, 13.4), (17.4, 14.6)], 1.2, ink)


def e_angel(c):
    face(c, cy=13.6, r=9.8)
    c.arc(12, 2.8, 6.4, 2, 0, 360, 1.5, (226, 168, 10))
    c.arc(12, 2.8, 6.4, 2, 0, 360, 0.7, (255, 236, 140))
    happy_eye(c, 8.5, 11.4)
    happy_eye(c, 15.5, 11.4)
    smile(c, cy=14.4, rx=4.4, ry=3.8)


def e_thumbs_up(c):
    inner, outer, edge = YELLOW
    c.rounded((2.6, 11, 7.8, 22.4), 1, (40, 104, 190))
    c.rounded((3.2, 11.6, 5.6, 21.8), 0.8, (80, 146, 230))
    c.rounded((7.6, 1.6, 13.8, 14), 3.1, edge)
    c.rounded((6.8, 10, 20.2, 22.4), 3.4, edge)
    c.rounded((8.5, 2.5, 12.9, 13.5), 2.2, inner)
    c.gradient((7.7, 10.9, 19.3, 21.5), 2.6, inner, outer)
    c.rounded((8.5, 5, 12.9, 13.5), 2.2, lerp(inner, outer, 0.25))
    for y in (13.8, 16.6, 19.2):
        c.stroke([(13.4, y), (19.6, y)], 0.8, edge)
    c.stroke([(8.2, 11.2), (12.8, 11.2)], 0.8, edge)


def e_heart(c):
    heart(c, 12, 12.6, 22)


def e_broken_heart(c):
    crack = [(12.4, 0), (12.4, 5.4), (10.2, 9.2), (13.6, 12.4), (10.8, 16), (12.6, 24)]
    for side, dx, dy in ((0, -1.1, 0.6), (24, 1.1, -0.2)):
        region = [(side, 0)] + crack + [(side, 24)]
        c.clipped(lambda cv, f, region=region, dx=dx, dy=dy:
                  cv.polygon([(x + dx, y + dy) for x, y in region], f),
                  lambda cv, dx=dx, dy=dy: heart(cv, 12 + dx, 12.6 + dy, 21))


def e_rose(c):
    green, dark_green = (70, 160, 64), (42, 110, 40)
    c.stroke([(12, 12), (11.4, 16.5), (12.2, 23)], 1.6, dark_green)
    leaf(c, (11.8, 18), (18.6, 14.4), 2.4, green)
    leaf(c, (11.6, 20.2), (6, 17.6), 1.9, green)
    petal, deep = (214, 36, 62), (150, 14, 40)
    c.polygon([(4.6, 5.4), (12, 14.2), (19.4, 5.4), (17, 10.8), (12, 13.6), (7, 10.8)], deep)
    c.circle(12, 7.8, 6.4, deep)
    c.ball(12, 7.8, 5.6, (250, 112, 128), petal)
    c.arc(12, 7.6, 3.6, 3.2, 160, 380, 1, deep)
    c.arc(12.6, 7.2, 1.8, 1.5, 0, 250, 0.9, deep)
    c.stroke([(6.2, 10.4), (12, 14), (17.8, 10.4)], 0.9, deep)


def e_sun(c):
    ray = (250, 160, 20)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        pts = [(12 + 11.4 * math.cos(a), 12 + 11.4 * math.sin(a))]
        for da in (16, -16):
            b = a + math.radians(da)
            pts.append((12 + 6.6 * math.cos(b), 12 + 6.6 * math.sin(b)))
        c.polygon(pts, ray)
    c.circle(12, 12, 7.2, (226, 136, 10))
    c.ball(12, 12, 6.4, (255, 244, 150), (252, 186, 30))


def e_moon(c):
    edge, fill = (204, 150, 20), (255, 226, 110)
    c.clipped(lambda cv, f: (cv.circle(10.8, 12.4, 9.6, f), cv.circle(16.4, 8.6, 8.2, 0)),
              lambda cv: cv.rect((0, 0, 24, 24), edge))
    c.clipped(lambda cv, f: (cv.circle(10.8, 12.4, 8.7, f), cv.circle(16.4, 8.6, 9.1, 0)),
              lambda cv: cv.ball(8, 14, 9.4, (255, 244, 190), fill))
    star(c, 19.4, 16.6, 2.9, (240, 178, 30))
    star(c, 21, 4.2, 1.7, (240, 178, 30))


def e_gift(c):
    edge, red, light = (150, 30, 30), (206, 48, 44), (240, 96, 84)
    gold, gold_edge = (255, 208, 64), (200, 140, 10)
    c.arc(8.8, 5.4, 3, 2.4, 0, 360, 1.6, gold_edge)
    c.arc(15.2, 5.4, 3, 2.4, 0, 360, 1.6, gold_edge)
    c.arc(8.8, 5.4, 3, 2.4, 0, 360, 0.7, gold)
    c.arc(15.2, 5.4, 3, 2.4, 0, 360, 0.7, gold)
    c.rounded((4, 11.4, 20, 22.6), 1.2, edge)
    c.gradient((4.8, 12.2, 19.2, 21.8), 0.8, light, red)
    c.rounded((2.6, 7.6, 21.4, 12.4), 1.2, edge)
    c.gradient((3.4, 8.4, 20.6, 11.6), 0.8, (250, 130, 116), light)
    c.rect((10.6, 7.6, 13.4, 22.6), gold_edge)
    c.rect((11.2, 7.6, 12.8, 22.6), gold)
    c.circle(12, 7, 1.7, gold_edge)
    c.circle(12, 7, 1.1, gold)


def e_coffee(c):
    steam = (168, 174, 186)
    for x in (9.4, 14):
        pts = [(x + 0.9 * math.sin(math.pi * i / 4), 7.4 - 5.6 * i / 8) for i in range(9)]
        c.stroke(pts, 1.1, steam)
    c.ellipse((2, 18.6, 22, 23), (130, 142, 160))
    c.ellipse((2.8, 19.2, 21.2, 22.4), (222, 228, 236))
    mug, mug_light, mug_edge = (40, 112, 204), (104, 170, 240), (24, 80, 156)
    c.ring(18.2, 14, 2.8, 1.9, mug_edge)
    c.ring(18.2, 14, 2.8, 0.9, mug)
    c.rounded((4.6, 8.6, 19.4, 20.6), 3, mug_edge)
    c.gradient((5.4, 9.4, 18.6, 19.8), 2.4, mug_light, mug)
    c.ellipse((5.4, 8.8, 18.6, 12.2), (246, 240, 228))
    c.ellipse((6.4, 9.4, 17.6, 11.8), (120, 70, 34))



# Faces of the same set that the list carries but never shows.

def e_neutral(c):
    face(c)
    dot_eyes(c)
    c.stroke([(8, 15.6), (16, 15.6)], 1.45, INK)


def e_smirk(c):
    face(c)
    c.stroke([(5.8, 7), (9.8, 7.2)], 1.2, INK)
    c.arc(15.8, 6.8, 2.3, 1.4, 200, 340, 1.2, INK)
    dot_eyes(c, y=9.8, h=2.8)
    c.stroke(arc_points(13.4, 12.6, 4.2, 3.6, 20, 100) + [(9.2, 15.8)], 1.45, INK)


def e_dizzy(c):
    face(c)
    for x in (8.3, 15.7):
        c.stroke([(x - 1.8, 7.8), (x + 1.8, 11.4)], 1.3, INK)
        c.stroke([(x - 1.8, 11.4), (x + 1.8, 7.8)], 1.3, INK)
    round_mouth(c, (10, 14.4, 14, 18.8))


def e_yawn(c):
    face(c)
    shut_eye(c, 8.3, 8.8)
    shut_eye(c, 15.7, 8.8)
    round_mouth(c, (8.6, 12.2, 15.4, 21.2))
    c.ellipse((10, 17.4, 14, 20.2), TONGUE)
    drop(c, 19.2, 11.6, 1.1)


def e_eye_roll(c):
    face(c)
    for x in (8.3, 15.7):
        c.ellipse((x - 2.3, 7.2, x + 2.3, 12.2), INK)
        c.ellipse((x - 1.6, 7.9, x + 1.6, 11.5), WHITE)
        c.circle(x, 8.9, 1.1, INK)
    c.stroke([(9, 16.4), (15, 15.8)], 1.45, INK)


def e_zipped(c):
    face(c)
    dot_eyes(c)
    c.stroke([(6.4, 15.6), (17.6, 15.6)], 1.8, (96, 100, 112))
    for k in range(7):
        x = 7.4 + 1.5 * k
        c.stroke([(x, 14.4), (x, 16.8)], 0.7, (150, 156, 170))
    c.rounded((16.6, 15.2, 19, 19.6), 0.8, (96, 100, 112))
    c.rounded((17.2, 16.8, 18.4, 18.8), 0.4, (196, 200, 210))


def e_star_struck(c):
    face(c)
    for x in (8.1, 15.9):
        star(c, x, 9.8, 3.6, (214, 60, 40))
        star(c, x, 9.9, 2.5, (255, 210, 60))
    open_mouth(c, top=14, rx=4.8, ry=4.6)


def e_sweat(c):
    face(c)
    brows(c, [(6, 7.2), (9.8, 6.2)], [(14.2, 6.2), (18, 7.2)], width=1.1)
    dot_eyes(c, y=10)
    c.arc(12, 14, 3.6, 2.6, 30, 150, 1.3, INK)
    drop(c, 19.4, 9.4, 1.8)


def e_pout(c):
    face(c)
    cheeks(c, 12, 15.2, 3.6)
    brows(c, [(5.8, 7.4), (9.8, 8.4)], [(14.2, 8.4), (18.2, 7.4)], width=1.2)
    dot_eyes(c, y=10.6, h=2.6)
    round_mouth(c, (10.4, 15, 13.6, 18.2))


def e_masked(c):
    face(c)
    shut_eye(c, 8.3, 9.4)
    shut_eye(c, 15.7, 9.4)
    strap = (170, 180, 196)
    c.stroke([(5.2, 13.2), (2.2, 10.8)], 0.8, strap)
    c.stroke([(18.8, 13.2), (21.8, 10.8)], 0.8, strap)
    c.rounded((4.8, 12, 19.2, 20.4), 3, strap)
    c.rounded((5.6, 12.8, 18.4, 19.6), 2.4, (246, 249, 252))
    for y in (15, 17.2):
        c.stroke([(7, y), (17, y)], 0.6, (200, 208, 222))


def e_unamused(c):
    face(c)
    for x in (8.3, 15.7):
        c.clipped(lambda cv, f: cv.rect((0, 9.2, 24, 24), f),
                  lambda cv, x=x: cv.ellipse((x - 2.4, 7.4, x + 2.4, 11.8), WHITE))
        c.clipped(lambda cv, f: cv.rect((0, 9.2, 24, 24), f),
                  lambda cv, x=x: cv.circle(x + 1.1, 10.2, 1.2, INK))
        c.stroke([(x - 2.6, 9.2), (x + 2.6, 9.2)], 1.2, INK)
    c.arc(12, 19, 3.8, 1.6, 210, 330, 1.4, INK)


def e_relieved(c):
    face(c)
    cheeks(c, 12, 14.6, 4, 4.4)
    shut_eye(c, 8.3, 10.2)
    shut_eye(c, 15.7, 10.2)
    brows(c, [(6.2, 6.4), (9.6, 5.8)], [(14.4, 5.8), (17.8, 6.4)], width=1)
    smile(c, cy=13.4, rx=3.8, ry=3.2)


# Emoticon i of the list and of img/i.gif; the first 28 are the ones users pick.
EMOTICONS = [
    e_smile, e_grin, e_laugh, e_wink, e_tongue, e_sad, e_cry, e_angry, e_surprised, e_cool,
    e_kiss, e_blush, e_sleepy, e_confused, e_shy, e_love, e_sick, e_nerd, e_devil, e_angel,
    e_thumbs_up, e_heart, e_broken_heart, e_rose, e_sun, e_moon, e_gift, e_coffee,
    e_neutral, e_smirk, e_dizzy, e_yawn, e_eye_roll, e_zipped, e_star_struck, e_sweat,
    e_pout, e_masked, e_unamused, e_relieved,
]
PICKABLE = 28
EMOTICON_SIZE = 24
ALPHA_CUTOFF = 32  # pixels fainter than this show the background instead


def render_emoticon(draw):
    """The picture as it shows on white, in at most 255 colours, and the mask
    of the pixels left transparent."""
    size = (EMOTICON_SIZE, EMOTICON_SIZE)
    c = Canvas(Image.new("RGBA", size, (0, 0, 0, 0)))
    draw(c)
    small = c.result()
    on_white = Image.alpha_composite(Image.new("RGBA", size, WHITE + (255,)), small).convert("RGB")
    clear = small.getchannel("A").point(lambda a: 255 if a < ALPHA_CUTOFF else 0)
    on_white.paste(WHITE, (0, 0, *size), clear)
    pal, _ = to_palette(on_white, clear)
    return pal.convert("RGB"), clear


# ---------------------------------------------------------------- the application icon

def draw_icon(px):
    """A white speech bubble with a smile on a blue tile, px pixels square."""
    k = px / 64

    def b(*v):
        return tuple(x * k for x in v)

    c = Canvas(Image.new("RGBA", (px, px), (0, 0, 0, 0)))
    c.rounded(b(1, 1, 63, 63), 14 * k, (22, 86, 168))
    c.gradient(b(2, 2, 62, 62), 13 * k, (112, 188, 250), (30, 112, 210))
    c.polygon([b(17, 38), b(12, 55), b(32, 43)], (200, 224, 248))
    c.rounded(b(9, 12, 55, 46), 16 * k, (200, 224, 248))
    c.polygon([b(18, 37), b(13.5, 52.5), b(31, 42)], WHITE)
    c.rounded(b(10, 13, 54, 45), 15 * k, WHITE)
    ink = (30, 112, 210)
    c.ellipse(b(22.5, 20.5, 27.5, 27.5), ink)
    c.ellipse(b(36.5, 20.5, 41.5, 27.5), ink)
    c.arc(32 * k, 27.5 * k, 10.5 * k, 8 * k, 25, 155, 3.4 * k, ink)
    return c.result()


# ---------------------------------------------------------------- main

def main():
    ART.mkdir(exist_ok=True)
    IMG.mkdir(exist_ok=True)

    face = draw_window_face(draw_icon(56))
    face.save(ART / "background.bmp", "BMP")
    toolbar = draw_toolbar()
    toolbar.save(ART / "toolbar.bmp", "BMP")
    status, count = draw_labels()
    save_gif(status, ART / "status_label.gif")
    save_gif(count, ART / "count_label.gif")

    buttons = {**caption_buttons(face), **action_buttons(face), **strip_buttons(face),
               **style_buttons(toolbar)}
    for name, pictures in buttons.items():
        for state, picture in enumerate(pictures, start=1):
            save_gif(picture, ART / f"{name}_{state}.gif")

    strip = Image.new("RGBA", (EMOTICON_SIZE * len(EMOTICONS), EMOTICON_SIZE))
    for i, draw in enumerate(EMOTICONS):
        rgb, clear = render_emoticon(draw)
        if i < PICKABLE:
            save_gif(rgb, IMG / f"{i}.gif", clear)
        tile = rgb.convert("RGBA")
        tile.putalpha(clear.point(lambda v: 255 - v))
        strip.paste(tile, (EMOTICON_SIZE * i, 0))
    strip.save(ART / "emoticon_list.png", "PNG")

    icon = draw_icon(64)
    icon.save(ART / "mivvo.png", "PNG")
    save_ico(icon, ART / "mivvo.ico")


if __name__ == "__main__":
    main()
