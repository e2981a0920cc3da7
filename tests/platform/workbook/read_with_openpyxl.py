#!/usr/bin/python3
# Prints what openpyxl reads from an .xlsx file as JSON: an independent reader for
# the writer's tests. Exits with 3 when openpyxl is not installed.
import json
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)


def colour(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return None
    return str(c.rgb)[-6:].upper()


def cell_info(cell):
    f, a, b = cell.font, cell.alignment, cell.border
    return {
        "value": cell.value,
        "type": cell.data_type,
        "font": [f.name, f.sz, bool(f.b), colour(f.color)],
        "fill": colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
        "align": [a.horizontal, a.vertical, bool(a.wrap_text), bool(a.shrink_to_fit)],
        "format": cell.number_format,
        "borders": [b.left.style, b.right.style, b.top.style, b.bottom.style],
        "diagonal": b.diagonal.style if b.diagonalDown else None,
    }


wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "active": wb.index(wb.active), "data": {}}
for ws in wb.worksheets:
    out["data"][ws.title] = {
        "cells": {c.coordinate: cell_info(c) for row in ws.iter_rows() for c in row if c.has_style or c.value is not None},
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
        "defaultHeight": ws.sheet_format.defaultRowHeight if ws.sheet_format.customHeight else None,
        "margins": [ws.page_margins.top, ws.page_margins.bottom, ws.page_margins.left, ws.page_margins.right],
        "page": {
            "orientation": ws.page_setup.orientation,
            "paper": ws.page_setup.paperSize,
            "scale": ws.page_setup.scale,
            "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
            "centred": bool(ws.print_options.horizontalCentered),
            "titleRows": ws.print_title_rows,
            "titleColumns": ws.print_title_cols,
            "breaks": [b.id for b in ws.row_breaks.brk],
        },
    }
json.dump(out, sys.stdout, ensure_ascii=False, default=str)
