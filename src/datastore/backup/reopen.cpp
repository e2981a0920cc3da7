/*
 * Renews the shared database connection, closing it before opening it again.
 */
#include "reopen.h"

#include "datastore/database.h"

namespace backup {

void reopenTimetableDatabase()
{
    Module1::CloseDatabase();
    Module1::OpenDatabase();
}

} // namespace backup
