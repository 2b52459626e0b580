#!/usr/bin/python3
"""Checks the committed artwork against what the window expects of it:
sizes, formats, the magenta corners of the window face, and that the list's
emoticons and img/*.gif show the same faces. Lists every problem it finds
and exits non-zero when there is one.

Run it with Debian's python3 and python3-pil:  /usr/bin/python3 assets/check_art.py
"""

import itertools
import pathlib
import struct
import sys

from PIL import Image, ImageChops

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE / "art"
IMG = HERE / "img"

MAGENTA = (255, 0, 255)
CORNER_TOTALS = {"top_left": 23, "top_right": 22, "bottom_left": 24, "bottom_right": 24}
CORNER_BOX = (8, 6)  # width, rows
EMOTICONS = 28
LIST_IMAGES = 40
EMOTICON_SIZE = 24

GIFS = {
    "status_label": (373, 37), "count_label": (93, 38),
    "minimise_1": (32, 27), "minimise_2": (32, 27),
    "idle_1": (32, 27), "idle_2": (32, 27),
    "exit_1": (49, 27), "exit_2": (49, 27),
    "search_1": (149, 32), "search_2": (149, 32),
    "send_1": (129, 32), "send_2": (129, 32),
    "toolbar_toggle_1": (25, 24), "toolbar_toggle_2": (25, 24),
    "emoticon_toggle_1": (30, 28), "emoticon_toggle_2": (30, 28),
    "bold_1": (22, 18), "bold_2": (22, 18), "bold_3": (22, 18),
    "italic_1": (20, 15), "italic_2": (20, 15), "italic_3": (20, 15),
    "underline_1": (19, 17), "underline_2": (19, 17), "underline_3": (19, 17),
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def open_as(path, fmt, size):
    if not check(path.is_file(), f"{path.relative_to(HERE)}: missing"):
        return None
    img = Image.open(path)
    check(img.format == fmt, f"{path.name}: format {img.format}, want {fmt}")
    check(img.size == size, f"{path.name}: size {img.size}, want {size}")
    return img


def bmp_bits(path):
    data = path.read_bytes()
    return struct.unpack_from("<H", data, 28)[0] if data[:2] == b"BM" and len(data) >= 30 else None


def on_white(img):
    rgba = img.convert("RGBA")
    white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
    return Image.alpha_composite(white, rgba).convert("RGB")


def corner_of(x, y, w, h):
    """Which corner box a pixel lies in, if any."""
    cw, ch = CORNER_BOX
    side = "left" if x < cw else "right" if x >= w - cw else None
    end = "top" if y < ch else "bottom" if y >= h - ch else None
    return f"{end}_{side}" if side and end else None


def check_background():
    path = ART / "background.bmp"
    img = open_as(path, "BMP", (688, 588))
    if img is None:
        return
    check(bmp_bits(path) == 24, f"{path.name}: {bmp_bits(path)} bits per pixel, want 24")
    rgb = img.convert("RGB")
    w, h = rgb.size
    found = {corner: [] for corner in CORNER_TOTALS}
    stray = []
    for (x, y) in itertools.product(range(w), range(h)):
        if rgb.getpixel((x, y)) == MAGENTA:
            corner = corner_of(x, y, w, h)
            (found[corner] if corner else stray).append((x, y))
    check(not stray, f"background: magenta outside the corners, e.g. {stray[:3]}")
    total = sum(len(v) for v in found.values())
    check(total == 93, f"background: {total} magenta pixels, want 93")
    for corner, pixels in found.items():
        check(len(pixels) == CORNER_TOTALS[corner],
              f"background: {len(pixels)} magenta pixels at {corner}, want {CORNER_TOTALS[corner]}")
        # Each row's magenta run must start at the window's edge, or the cut
        # would leave islands of face in the corner.
        for y in {p[1] for p in pixels}:
            xs = sorted(p[0] for p in pixels if p[1] == y)
            edge_run = (list(range(len(xs))) if corner.endswith("left")
                        else list(range(w - len(xs), w)))
            check(xs == edge_run, f"background: magenta at {corner} row {y} does not run from the edge")


def check_icon():
    path = ART / "mivvo.ico"
    img = open_as(path, "ICO", (64, 64))
    if img is not None:
        data = path.read_bytes()
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        check((reserved, kind, count) == (0, 1, 1), f"{path.name}: want one icon image, got {count}")
        width, height, _, _, _, bits = struct.unpack_from("<BBBBHH", data, 6)
        check((width, height, bits) == (64, 64, 24), f"{path.name}: entry {width}x{height}, {bits} bits")
    png = open_as(ART / "mivvo.png", "PNG", (64, 64))
    if img is not None and png is not None:
        shown = img.convert("RGBA")
        opaque = png.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
        check(ImageChops.difference(shown.getchannel("A"), opaque).getbbox() is None,
              "mivvo.ico and mivvo.png differ in shape")


def check_emoticons():
    strip = open_as(ART / "emoticon_list.png", "PNG", (EMOTICON_SIZE * LIST_IMAGES, EMOTICON_SIZE))
    if strip is not None:
        check(strip.mode == "RGBA", f"emoticon_list.png: mode {strip.mode}, want RGBA")
    faces = []
    for i in range(EMOTICONS):
        gif = open_as(IMG / f"{i}.gif", "GIF", (EMOTICON_SIZE, EMOTICON_SIZE))
        if gif is None:
            continue
        shown = on_white(gif)
        faces.append((i, shown))
        if strip is not None:
            tile = on_white(strip.crop((EMOTICON_SIZE * i, 0, EMOTICON_SIZE * (i + 1), EMOTICON_SIZE)))
            check(ImageChops.difference(tile, shown).getbbox() is None,
                  f"list image {i} differs from img/{i}.gif")
    for (i, a), (j, b) in itertools.combinations(faces, 2):
        check(ImageChops.difference(a, b).getbbox() is not None, f"img/{i}.gif and img/{j}.gif are the same")
    if strip is not None:
        tiles = [strip.crop((EMOTICON_SIZE * i, 0, EMOTICON_SIZE * (i + 1), EMOTICON_SIZE))
                 for i in range(LIST_IMAGES)]
        for i, tile in enumerate(tiles):
            check(tile.getchannel("A").getbbox() is not None, f"list image {i} is empty")


def main():
    check_background()
    toolbar = ART / "toolbar.bmp"
    if open_as(toolbar, "BMP", (677, 30)) is not None:
        check(bmp_bits(toolbar) == 24, f"{toolbar.name}: {bmp_bits(toolbar)} bits per pixel, want 24")
    for name, size in GIFS.items():
        open_as(ART / f"{name}.gif", "GIF", size)
    for name in ("minimise", "idle", "exit", "search", "send", "toolbar_toggle", "emoticon_toggle",
                 "bold", "italic", "underline"):
        states = sorted(ART.glob(f"{name}_[0-9].gif"))
        pictures = [on_white(Image.open(p)) for p in states]
        for (pa, a), (pb, b) in itertools.combinations(zip(states, pictures), 2):
            check(ImageChops.difference(a, b).getbbox() is not None, f"{pa.name} and {pb.name} are the same")
    check_icon()
    check_emoticons()
    expected = {f"{n}.gif" for n in GIFS} | {"background.bmp", "toolbar.bmp", "emoticon_list.png",
                                            "mivvo.ico", "mivvo.png"}
    extra = sorted(p.name for p in ART.iterdir()) if ART.is_dir() else []
    check(set(extra) == expected, f"art/ holds unexpected files: {sorted(set(extra) - expected)}")
    extra = sorted(p.name for p in IMG.iterdir()) if IMG.is_dir() else []
    check(set(extra) == {f"{i}.gif" for i in range(EMOTICONS)},
          f"img/ holds unexpected files: {sorted(set(extra) - {f'{i}.gif' for i in range(EMOTICONS)})}")

    if failures:
        print("\n".join(failures), file=sys.stderr)
        print(f"check_art: {len(failures)} problem(s)", file=sys.stderr)
        return 1
    print("check_art: all pictures as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
