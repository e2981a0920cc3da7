// Writes the template import workbooks of the example schools into a folder of the
// data template. Usage: lanxu_make_templates <folder>
#include "exchange/templates/school_templates.h"

#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const exchange::SchoolTemplate &school : exchange::schoolTemplates()) {
        QString error;
        if (!exchange::writeTemplateWorkbook(school, folder + QLatin1Char('/') + school.fileName, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(school.fileName), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
