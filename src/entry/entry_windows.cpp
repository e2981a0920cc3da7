/*
 * Binds each entry window's name to a factory for its class, so code that opens one by name needs
 * none of the form headers.
 */
#include "entry_windows.h"

#include "basic_data_forms.h"
#include "priority_form.h"
#include "rule_forms.h"
#include "subject_groups_form.h"

#include "platform/widgets/window_registry.h"

namespace entry {

namespace {

template <typename Window> void add(const char *name)
{
    // The names hold Chinese characters, so reading their bytes as Latin-1 would register a
    // different key.
    Windows::registerWindow(QString::fromUtf8(name), [](QWidget *owner) { return new Window(owner); });
}

} // namespace

void registerWindows()
{
    add<A1教学课时>("A1教学课时");
    add<A2科目课时>("A2科目课时");
    add<A3教师信息>("A3教师信息");
    add<A4科目组合>("A4科目组合");
    add<B1固定科目>("B1固定科目");
    add<B2合班课>("B2合班课");
    add<B3教师特定>("B3教师特定");
    add<B4某时间不安排>("B4某时间不安排");
    add<B5教师互斥>("B5教师互斥");
    add<B6主课设置>("B6主课设置");
}

} // namespace entry
