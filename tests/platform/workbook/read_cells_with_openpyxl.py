#!/usr/bin/python3
# Prints the cells that openpyxl reads from every .xlsx file in a folder, as JSON:
# {file: [[sheet name, {"A1": [type, value]}], ...]}, types as openpyxl names them
# ("s" text, "n" number, "b" boolean, "d" date, "e" error). Formula cells give the
# result the file keeps. Exits with 3 when openpyxl is not installed.
import datetime
import json
import os
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)


def shown(value):
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%d %H:%M:%S") if value.time() != datetime.time(0) else value.strftime("%Y-%m-%d")
    if isinstance(value, datetime.date):
        return value.strftime("%Y-%m-%d")
    return value


out = {}
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith(".xlsx"):
        continue
    book = openpyxl.load_workbook(os.path.join(folder, name), data_only=True)
    out[name] = [
        [sheet.title, {c.coordinate: [c.data_type, shown(c.value)]
                       for row in sheet.iter_rows() for c in row if c.value is not None}]
        for sheet in book.worksheets
    ]
json.dump(out, sys.stdout, ensure_ascii=False)
