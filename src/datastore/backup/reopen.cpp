#include "reopen.h"

#include "datastore/database.h"

namespace backup {

void reopenTimetableDatabase(datastore::Database &db)
{
    db.Close();
    db.Open();
}

} // namespace backup
