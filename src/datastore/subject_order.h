#pragma once
// The order of subjects the workload lists go by, read from 科目顺序 as the scheduling
// run judges it, so that no list puts a subject's teachers under another subject.

#include "catalogue/subject_order_check.h"

namespace datastore {

class Database;

// The rows of 科目顺序 the run keeps (catalogue::subjectOrderKept), judged against the
// school's subjects; empty when the tables cannot be read (the failure has been shown).
catalogue::SubjectOrder readSubjectOrder(Database &db);

} // namespace datastore
