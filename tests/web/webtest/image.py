# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Screenshots read in page pixels, whatever the device's scale, with Pillow (Debian:
python3-pil). Without Pillow the module still imports (PILLOW is False), for the bench, which
takes no screenshots."""

import functools
import io
import math

try:
    from PIL import Image as _Picture
    from PIL import ImageChops
except ImportError:
    _Picture = ImageChops = None

PILLOW = ImageChops is not None
# What a test that reads screenshots tells is missing, as a driver's .missing does.
MISSING = [] if PILLOW else ["Pillow (Debian: python3-pil)"]


# A tolerance that takes the blends of a pure colour (Image.count, Image.extent).
BLENDED = "blended"


class Image:
    """A screenshot in RGB, read in page pixels (CSS pixels): ORIGIN is the page's point at its
    top left corner, RATIO how many of its pixels a page pixel takes across (the device's
    scale). Its methods take page coordinates, whatever the ratio."""

    def __init__(self, png, origin=(0, 0), ratio=1, picture=None):
        self.picture = picture or _Picture.open(io.BytesIO(png)).convert("RGB")
        self.origin = origin
        self.ratio = ratio

    def crop(self, box):
        """BOX (x, y, width, height) of the page, whole page pixels taken outward, as an Image."""
        x, y, width, height = whole_box(box)
        left, top, right, bottom = self._pixels((x, y, width, height))
        return Image(None, (x, y), self.ratio, self.picture.crop((left, top, right, bottom)))

    def save(self, path):
        self.picture.save(path)

    def _pixels(self, box):
        """BOX of the page as (left, top, right, bottom) of the picture, within it."""
        x, y, width, height = box
        corners = ((x - self.origin[0]) * self.ratio, (y - self.origin[1]) * self.ratio,
                   (x + width - self.origin[0]) * self.ratio,
                   (y + height - self.origin[1]) * self.ratio)
        size = self.picture.size * 2
        return tuple(min(max(round(corner), 0), limit) for corner, limit in zip(corners, size))

    def pixel(self, x, y):
        """The colour at page pixel (X, Y)."""
        return self.picture.getpixel((math.floor((x - self.origin[0]) * self.ratio),
                                      math.floor((y - self.origin[1]) * self.ratio)))

    def _mask(self, colour, box, tolerance):
        """The pixels of BOX within TOLERANCE of COLOUR as a mask (255 where they are), and its
        top left corner in the picture. A TOLERANCE of BLENDED takes a pure COLOUR (each channel
        0 or 255) where its own channels are bright and stand clear of the others, as they do
        where a picture shrunk by the browser blends it with a light grey or white beside it
        (but not with a dark frame)."""
        left, top, right, bottom = self._pixels(box)
        bands = self.picture.crop((left, top, right, bottom)).split()
        if tolerance == BLENDED:
            own = [band for band, wanted in zip(bands, colour) if wanted]
            others = [band for band, wanted in zip(bands, colour) if not wanted]
            lowest = functools.reduce(ImageChops.darker, own)
            highest = functools.reduce(ImageChops.lighter, others)
            clear = ImageChops.subtract(lowest, highest).point(
                [255 if value >= 100 else 0 for value in range(256)])
            bright = lowest.point([255 if value >= 200 else 0 for value in range(256)])
            return ImageChops.darker(clear, bright), (left, top)
        masks = [band.point([255 if abs(value - wanted) <= tolerance else 0
                             for value in range(256)]) for band, wanted in zip(bands, colour)]
        return ImageChops.darker(ImageChops.darker(masks[0], masks[1]), masks[2]), (left, top)

    def count(self, colour, box, tolerance=0):
        """How much of BOX (x, y, width, height) has COLOUR (r, g, b) within TOLERANCE, in page
        pixels."""
        mask, _ = self._mask(colour, box, tolerance)
        return mask.histogram()[255] / self.ratio ** 2

    def extent(self, colour, box, tolerance=0):
        """The smallest (x, y, width, height) of the page holding every pixel of COLOUR within
        TOLERANCE within BOX, or None."""
        mask, (left, top) = self._mask(colour, box, tolerance)
        found = mask.getbbox()
        if not found:
            return None
        x0, y0, x1, y1 = found
        return (self.origin[0] + (left + x0) / self.ratio, self.origin[1] + (top + y0) / self.ratio,
                (x1 - x0) / self.ratio, (y1 - y0) / self.ratio)

    def dark(self, box, threshold=128):
        """How much of BOX is darker than THRESHOLD (the mean of the three channels, rounded),
        in page pixels."""
        left, top, right, bottom = self._pixels(box)
        mean = self.picture.crop((left, top, right, bottom)).convert(
            "L", (1 / 3, 1 / 3, 1 / 3, 0))
        return mean.point([255 if value < threshold else 0 for value in range(256)]
                          ).histogram()[255] / self.ratio ** 2


def whole_box(box):
    """BOX (x, y, width, height) widened to whole page pixels."""
    left, top = math.floor(box[0]), math.floor(box[1])
    return (left, top, math.ceil(box[0] + box[2]) - left, math.ceil(box[1] + box[3]) - top)
