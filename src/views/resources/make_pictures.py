#!/usr/bin/env python3
"""Draws the menu image of the timetable window (normal and hover), in the style of the
main window's pictures.

Run from the repository root: python3 src/views/resources/make_pictures.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'shell', 'resources'))
from make_pictures import Canvas, WHITE, px  # noqa: E402


def menu_image(hover, path):
    c = Canvas(px(864), px(792))
    colour = (70, 150, 220, 255) if hover else (52, 110, 200, 255)
    c.rect(2, 2, c.w - 4, c.h - 4, colour, radius=c.w // 5)
    if hover:
        c.outline(0, 0, c.w, c.h, (52, 110, 200, 255), 2, radius=c.w // 5)
    m = c.w // 4
    for y in (c.h // 2 - c.h // 6, c.h // 2, c.h // 2 + c.h // 6):
        c.line(m, y, c.w - m, y, WHITE, 3)
    c.save(path)


def main():
    menu_image(False, os.path.join(HERE, 'timetable_menu.png'))
    menu_image(True, os.path.join(HERE, 'timetable_menu_hover.png'))


if __name__ == '__main__':
    main()
