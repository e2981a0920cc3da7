/*
 * Each accessor returns a reference to its own static map, so what one caller writes stays for the
 * next until it is changed or cleared.
 */
#include "invigilation_maps.h"

namespace 连监考 {

platform::OrderedDict<QString> &TeacherConstraints()
{
    static platform::OrderedDict<QString> map;
    return map;
}

platform::OrderedDict<QVariant> &SubjectFees()
{
    static platform::OrderedDict<QVariant> map;
    return map;
}

platform::OrderedDict<int> &TeacherQuota()
{
    static platform::OrderedDict<int> map;
    return map;
}

platform::OrderedDict<QVariant> &TeacherFees()
{
    static platform::OrderedDict<QVariant> map;
    return map;
}

} // namespace 连监考
