#include "timetable_window.h"
void C2课表查询::Command5_Click() {}
