#!/usr/bin/env python3
"""Draws the start-up and main window pictures, the four skin backgrounds and the
program's icon (app/lanxu.png).

Run from the repository root: python3 src/shell/resources/make_pictures.py
Only the standard library is used; the pictures are plain RGBA PNG files.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN_DIR = os.path.join(HERE, '..', '..', '..', 'data', 'skin')


class Canvas:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(colour) for _ in range(w * h)]

    def blend(self, x, y, c):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        a = c[3] / 255.0
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a == 0:
            return
        for i in range(3):
            p[i] = int((c[i] * a + p[i] * p[3] / 255.0 * (1 - a)) / out_a)
        p[3] = int(out_a * 255)

    def rect(self, x, y, w, h, c, radius=0):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if radius and not self._inside_rounded(xx - x, yy - y, w, h, radius):
                    continue
                self.blend(xx, yy, c)

    def outline(self, x, y, w, h, c, width=1, radius=0):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if radius and not self._inside_rounded(xx - x, yy - y, w, h, radius):
                    continue
                inner = (width <= xx - x < w - width and width <= yy - y < h - width
                         and (not radius or self._inside_rounded(xx - x - width, yy - y - width,
                                                                 w - 2 * width, h - 2 * width, radius)))
                if not inner:
                    self.blend(xx, yy, c)

    def circle(self, cx, cy, r, c):
        for yy in range(cy - r, cy + r + 1):
            for xx in range(cx - r, cx + r + 1):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r:
                    self.blend(xx, yy, c)

    def line(self, x0, y0, x1, y1, c, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            self.rect(x - width // 2, y - width // 2, width, width, c)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(self.h - 1, 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    @staticmethod
    def _inside_rounded(x, y, w, h, r):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def save(self, path):
        raw = b''.join(b'\0' + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return (struct.pack('>I', len(data)) + kind + data
                    + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            f.write(chunk(b'IEND', b''))


def px(twips):
    return round(twips / 15)


WHITE = (255, 255, 255, 255)


def skin(number, top, bottom, path):
    c = Canvas(px(13095), px(8985))
    c.vgradient(top, bottom)
    c.rect(0, 0, c.w, px(1500), (255, 255, 255, 30))
    c.rect(0, px(1680), px(9390), px(420), (0, 0, 0, 60))
    for x, y, w, h in ((240, 2100, 9150, 4125), (9552, 2100, 3300, 6264), (240, 6795, 9150, 1575)):
        c.rect(px(x), px(y), px(w), px(h), (255, 255, 255, 28), radius=6)
    c.rect(0, px(8600), c.w, c.h - px(8600), (0, 0, 0, 70))
    c.save(path)


def icon(size, colour, glyph, path):
    c = Canvas(size, size)
    c.rect(0, 0, size, size, colour, radius=size // 5)
    m = size // 4
    if glyph == 'table':
        c.outline(m, m, size - 2 * m, size - 2 * m, WHITE, 2)
        c.line(m, size // 2, size - m, size // 2, WHITE)
        c.line(size // 2, m, size // 2, size - m, WHITE)
    elif glyph == 'rule':
        for y in (m, size // 2, size - m):
            c.line(m, y, size - m, y, WHITE)
    elif glyph == 'clock':
        c.circle(size // 2, size // 2, size // 2 - m // 2, WHITE)
        c.line(size // 2, size // 2, size // 2, m, colour, 3)
        c.line(size // 2, size // 2, size - m, size // 2, colour, 3)
    else:
        c.circle(size // 2, size // 2, size // 4, WHITE)
    c.save(path)


def app_icon(size, path):
    """The program's icon in the desktop's menu: the clock of 自动排课, drawn large."""
    colour = (40, 160, 90, 255)
    c = Canvas(size, size)
    c.rect(0, 0, size, size, colour, radius=size // 5)
    m = size // 4
    c.circle(size // 2, size // 2, size // 2 - m // 2, WHITE)
    c.line(size // 2, size // 2, size // 2, m, colour, size // 20)
    c.line(size // 2, size // 2, size - m, size // 2, colour, size // 20)
    c.save(path)


def title_button(w, h, glyph, hover, path):
    c = Canvas(w, h)
    if hover:
        c.rect(0, 0, w, h, (232, 17, 35, 230) if glyph == 'close' else (255, 255, 255, 70))
    cx, cy = w // 2, h // 2
    if glyph == 'close':
        c.line(cx - 6, cy - 6, cx + 6, cy + 6, WHITE)
        c.line(cx - 6, cy + 6, cx + 6, cy - 6, WHITE)
    elif glyph == 'min':
        c.line(cx - 6, cy + 3, cx + 6, cy + 3, WHITE)
    elif glyph == 'menu':
        for dy in (-5, 0, 5):
            c.line(cx - 6, cy + dy, cx + 6, cy + dy, WHITE)
    else:
        c.outline(cx - 7, cy - 6, 14, 12, WHITE, 2)
        c.rect(cx - 5, cy - 4, 5, 8, WHITE)
    c.save(path)


def frame(w, h, path):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, (255, 255, 255, 40), radius=8)
    c.outline(0, 0, w, h, (255, 255, 255, 160), 2, radius=8)
    c.save(path)


def splash(path):
    c = Canvas(px(7500), px(4800))
    c.vgradient((38, 70, 128), (18, 30, 60))
    c.rect(0, px(4200), c.w, c.h - px(4200), (0, 0, 0, 90))
    c.rect(px(900), px(900), px(1500), px(1500), (255, 255, 255, 220), radius=18)
    c.outline(px(1050), px(1050), px(1200), px(1200), (52, 110, 200, 255), 4, radius=12)
    for i, w in enumerate((4200, 3300, 3800)):
        c.rect(px(2850), px(1050 + i * 450), px(w), px(210), (255, 255, 255, 150 - i * 40), radius=4)
    c.save(path)


def about_logo(path):
    c = Canvas(320, 80)
    c.rect(0, 0, 320, 80, (255, 255, 255, 0))
    c.rect(8, 8, 64, 64, (52, 110, 200, 255), radius=12)
    c.outline(20, 20, 40, 40, WHITE, 3, radius=6)
    c.line(20, 40, 60, 40, WHITE)
    c.line(40, 20, 40, 60, WHITE)
    for i, w in enumerate((200, 150, 170)):
        c.rect(90, 14 + i * 20, w, 10, (52, 110, 200, 200 - i * 50), radius=4)
    c.save(path)


def menu_bar(path):
    c = Canvas(px(2385), px(435))
    c.rect(0, 0, c.w, c.h, (52, 110, 200, 70), radius=4)
    c.outline(0, 0, c.w, c.h, (52, 110, 200, 200), 1, radius=4)
    c.save(path)


def main():
    os.makedirs(SKIN_DIR, exist_ok=True)
    skins = {1: ((70, 70, 78), (24, 24, 30)), 2: ((40, 170, 70), (8, 80, 30)),
             3: ((30, 120, 50), (6, 50, 20)), 4: ((150, 60, 190), (60, 16, 90))}
    for n, (top, bottom) in skins.items():
        skin(n, top, bottom, os.path.join(SKIN_DIR, '%d.UI' % n))

    out = lambda name: os.path.join(HERE, name)
    app_icon(256, os.path.join(HERE, '..', '..', '..', 'app', 'lanxu.png'))
    splash(out('splash.png'))
    groups = {'jbsj': ((52, 110, 200, 255), 'table'), 'pktj': ((230, 140, 30, 255), 'rule'),
              'zbpk': ((40, 160, 90, 255), 'clock')}
    for name, (colour, glyph) in groups.items():
        icon(px(480), colour, glyph, out('item_%s.png' % name))
    icon(px(720), (60, 140, 210, 255), 'rule', out('tool.png'))
    icon(px(720), (90, 90, 200, 255), 'dot', out('link.png'))
    icon(px(240), (255, 200, 60, 255), 'dot', out('stat.png'))
    icon(px(600), (40, 160, 90, 255), 'clock', out('area_schedule.png'))
    icon(px(600), (220, 80, 60, 255), 'table', out('area_scores.png'))
    icon(px(624), (52, 110, 200, 255), 'rule', out('area_invigilation.png'))
    frame(px(1200), px(1125), out('area_marker.png'))
    about_logo(out('about_logo.png'))
    menu_bar(out('menu_bar.png'))
    frame(px(1110), px(1230), out('hover_frame.png'))
    c = Canvas(px(1404), px(432))
    c.rect(0, 0, c.w, c.h, (255, 255, 255, 235), radius=10)
    c.save(out('tab_marker.png'))
    for glyph, (w, h) in (('skin', (396, 372)), ('menu', (375, 375)), ('min', (384, 360)), ('close', (384, 360))):
        for hover in (False, True):
            title_button(px(w), px(h), glyph, hover, out('title_%s%s.png' % (glyph, '_hover' if hover else '')))


if __name__ == '__main__':
    main()
