# lanxu_xls_dump.py FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS
# Decodes one Excel 97-2003 (.xls) workbook with xlrd and writes its sheets to stdout
# in the form of workbook_dump_format.h. lanxu_workbook_dump becomes this script,
# so it runs in the reader's child process under its limits of time, memory and
# output. xlrd is pure Python, so a damaged file can only raise, which ends this
# process with a non-zero status that the reader reports as a damaged workbook.
#
# It tells how far it has come as lines of a percentage on stderr, as the other
# decoders do, and ends with status OUT_OF_MEMORY_EXIT when memory runs out.
#
# Formula cells give their cached results (number, text, boolean, error value), as the
# spreadsheet program last computed them. Numbers go out with their
# number format; the reader decides which are dates, by the same rule for every format.
import struct
import sys

try:
    import xlrd
except ImportError:
    xlrd = None

MAGIC = b"LXWB2"
OLE2_MAGIC = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"
NUMBER_WITH_FORMAT, TEXT, BOOLEAN, ERROR = 5, 2, 3, 6
# The status the reader names as a workbook too large (kChildOutOfMemoryExit).
OUT_OF_MEMORY_EXIT = 86
MISSING_XLRD = "缺少读取 .xls 工作簿的 Python 模块 xlrd（Debian 软件包 python3-xlrd），不能读取。"


class LimitError(Exception):
    pass


def text(value):
    data = value.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def number_format(book, xf_index):
    """The cell's format as (built-in index, code); the code is empty when unknown."""
    if xf_index is None or xf_index >= len(book.xf_list):
        return 0, ""
    key = book.xf_list[xf_index].format_key
    fmt = book.format_map.get(key)
    code = fmt.format_str if fmt is not None and fmt.format_str else ""
    return key & 0xFFFF, code


def cell_bytes(book, sheet, row, column):
    cell = sheet.cell(row, column)
    kind = cell.ctype
    if kind in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        index, code = number_format(book, cell.xf_index)
        return struct.pack("<BdBH", NUMBER_WITH_FORMAT, float(cell.value), 1 if book.datemode else 0, index) \
            + text(code)
    if kind == xlrd.XL_CELL_TEXT and cell.value != "":
        return struct.pack("<B", TEXT) + text(cell.value)
    if kind == xlrd.XL_CELL_BOOLEAN:
        return struct.pack("<BB", BOOLEAN, 1 if cell.value else 0)
    if kind == xlrd.XL_CELL_ERROR:
        return struct.pack("<B", ERROR) + text(xlrd.error_text_from_code.get(cell.value, "#错误"))
    return None  # empty or blank


class Progress:
    """Tells a rising percentage, one line each, on stderr."""

    def __init__(self):
        self.told = -1

    def tell(self, percent):
        if percent > self.told:
            self.told = percent
            sys.stderr.write("%d\n" % percent)
            sys.stderr.flush()


def follow_record_reading(progress, share):
    """Tells the share of the workbook stream that xlrd has read, as it reads each
    record: decoding a large sheet takes seconds, and xlrd itself tells nothing."""
    original = getattr(xlrd.book.Book, "get_record_parts", None)
    if original is None:
        return

    def get_record_parts(book):
        parts = original(book)
        length = getattr(book, "stream_len", 0)
        if length:
            progress.tell(min(share, book._position * share // length))
        return parts

    xlrd.book.Book.get_record_parts = get_record_parts


def sheet_bytes(book, sheet, max_rows, max_columns, progress, first, last):
    cells = []
    for row in range(sheet.nrows):
        progress.tell(first + (last - first) * row // max(sheet.nrows, 1))
        for column in range(sheet.row_len(row)):
            value = cell_bytes(book, sheet, row, column)
            if value is None:
                continue
            if row >= max_rows:
                raise LimitError("工作表《%s》超过 %d 行，不能读取。" % (sheet.name, max_rows))
            if column >= max_columns:
                raise LimitError("工作表《%s》超过 %d 列，不能读取。" % (sheet.name, max_columns))
            cells.append(struct.pack("<II", row + 1, column + 1) + value)
    merges = []
    for first_row, end_row, first_column, end_column in sheet.merged_cells:
        # A merge is only formatting; parts past the limits are of no use to the reader.
        last_row, last_column = min(end_row, max_rows), min(end_column, max_columns)
        if first_row < last_row and first_column < last_column:
            merges.append(struct.pack("<IIII", first_row + 1, first_column + 1, last_row, last_column))
    return text(sheet.name) + struct.pack("<I", len(cells)) + b"".join(cells) \
        + struct.pack("<I", len(merges)) + b"".join(merges)


def dump(path, max_sheets, max_rows, max_columns):
    with open(path, "rb") as f:
        contents = f.read()
    if not contents.startswith(OLE2_MAGIC):
        raise ValueError("not an .xls file")
    # Reading the records is most of the work; writing out the cells the rest.
    progress = Progress()
    read_share = 80
    follow_record_reading(progress, read_share)
    book = xlrd.open_workbook(file_contents=contents, formatting_info=True, ragged_rows=True,
                              logfile=sys.stderr)
    if book.nsheets > max_sheets:
        raise LimitError("工作簿的工作表超过 %d 个，不能读取。" % max_sheets)
    count = book.nsheets
    sheets = [sheet_bytes(book, book.sheet_by_index(i), max_rows, max_columns, progress,
                          read_share + (99 - read_share) * i // count,
                          read_share + (99 - read_share) * (i + 1) // count)
              for i in range(count)]
    return MAGIC + b"S" + struct.pack("<I", len(sheets)) + b"".join(sheets)


def main():
    if len(sys.argv) != 5:
        sys.stderr.write("usage: lanxu_xls_dump.py FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS\n")
        return 2
    path = sys.argv[1]
    max_sheets, max_rows, max_columns = (int(a) for a in sys.argv[2:5])
    if xlrd is None:
        sys.stdout.buffer.write(MAGIC + b"E" + text(MISSING_XLRD))
        return 0
    try:
        out = dump(path, max_sheets, max_rows, max_columns)
    except LimitError as e:
        out = MAGIC + b"E" + text(str(e))
    except MemoryError:
        return OUT_OF_MEMORY_EXIT
    sys.stdout.buffer.write(out)
    sys.stdout.buffer.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
