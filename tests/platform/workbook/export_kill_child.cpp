// Exports a timetable-sized workbook again and again until it is killed. The kill
// test starts it, kills it at a random moment, and checks what is left in the export
// folder (named by LANXU_EXPORT_DIR).

#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::WorkbookWriter book;
    auto &sheet = book.addSheet(QStringLiteral("课表"));
    for (int row = 1; row <= 400; ++row)
        for (int col = 1; col <= 40; ++col)
            sheet.setText(row, col, QStringLiteral("高一%1班 语文 张老师%2").arg(row).arg(col));
    std::fputs("started\n", stdout);
    std::fflush(stdout);
    for (;;) {
        QString error;
        if (platform::exportWorkbook(book, QStringLiteral("课表"), &error).isEmpty()) {
            std::fprintf(stderr, "export: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
}
