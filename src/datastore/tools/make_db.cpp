// Build-time tool: makes an empty database file from the table catalogue.
//   lanxu_make_db <Database|main> <out.db>
#include "datastore/catalogue/tables.h"

#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>

// Builds an empty database file: the first argument chooses the catalogue whose schema runs as one
// transaction, and the exit code is 2 for wrong arguments, 1 for an SQLite failure.
int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "Database") != 0 && std::strcmp(argv[1], "main") != 0)) {
        std::fprintf(stderr, "usage: %s <Database|main> <out.db>\n", argv[0]);
        return 2;
    }
    const catalogue::Db which = std::strcmp(argv[1], "main") == 0 ? catalogue::Db::Main : catalogue::Db::Timetable;
    // SQLite would open an existing file with its contents, so the old one goes first.
    std::remove(argv[2]);
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    char *err = nullptr;
    const std::string sql = "BEGIN;" + catalogue::schemaSql(which) + "COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        // Closed first, then deleted, so a failed run leaves no half-made output.
        std::remove(argv[2]);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
