// Restores two databases in turn over the live one and backs up after each, until it
// is killed. The kill test starts it, kills it at a random moment, and checks what is
// left. Arguments: live database, backup folder, first file, second file, the file
// to begin with (0 or 1).

#include "datastore/backup/backup_files.h"
#include "datastore/backup/restore.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    const QString live = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString files[] = {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    std::fputs("started\n", stdout);
    std::fflush(stdout);
    QDate day(2026, 1, 1);
    for (int round = std::atoi(argv[5]);; ++round) {
        const QString reason = backup::restore(files[round % 2], live, QDateTime::currentDateTime(), 3);
        if (!reason.isEmpty()) {
            std::fprintf(stderr, "restore: %s\n", reason.toLocal8Bit().constData());
            return 1;
        }
        day = day.addDays(1);
        const QString error = backup::backUp(QFileInfo(live).absolutePath(), folder, day, 3);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "backup: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
}
