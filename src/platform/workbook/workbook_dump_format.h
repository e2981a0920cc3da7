#pragma once
// How the child program lanxu_workbook_dump hands the sheets it read to the parent:
// little-endian binary with every text length-prefixed. The parent trusts nothing in
// it: every count, length, position and kind is checked against the input's end and
// the reader's limits.
//
//   "LXWB2" then 'E' text (the child's error)
//            or  'S' u32 sheets, each: text name, u32 cells, each:
//                u32 row, u32 column, u8 kind, then by kind:
//                1 number: f64; 2 text: text; 3 boolean: u8; 4 date: f64 serial, i64 ms UTC;
//                5 number with its format: f64, u8 1904 date system, u16 built-in
//                  format index, text format code (empty for a built-in format);
//                6 error value of a formula: text, its name such as "#DIV/0!"
//              then u32 merged ranges, each: u32 first row, first column, last row, last column
//   text = u32 byte count, UTF-8 bytes
// Empty cells are left out; the used range follows from the cells. The .xls decoder,
// which is not C++, writes kind 5 and lets the parent decide which numbers are dates.

#include "platform/workbook/workbook_reader.h"

namespace platform::detail {

QByteArray encodeWorkbookDump(const std::vector<WorkbookSheet> &sheets);
QByteArray encodeWorkbookDumpError(const QString &error);
// Like a loader: true with the sheets, or false with the child's error, or with the
// damaged-file error when the dump is malformed or past a limit.
bool decodeWorkbookDump(const QByteArray &dump, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
                        QString &error);

} // namespace platform::detail
