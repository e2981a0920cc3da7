#pragma once
// The side panel of the whole-school view, for the cell clicked last: its class's
// compact week and lesson balance, its teacher's compact week, and the class, teacher
// and subject of its lesson. The balance leaves the subjects the manual-entry window
// corrects.

#include "lesson_marks.h"
#include "platform/grid/flex_grid.h"

#include <QStringList>

class QLineEdit;

namespace views {

class WholeSchoolView;

struct SidePanelParts {
    platform::FlexGrid *classWeek, *teacherWeek, *balance;
    QLineEdit *cls, *teacher, *subject;
};

class SidePanel {
public:
    explicit SidePanel(const SidePanelParts &parts) : parts_(parts) {}

    // Fills the panel for a lesson cell of the whole-school view. Throws ViewError on
    // bad data.
    void fill(const WholeSchoolView &view, int row, int col);
    // Fills the panel again for the cell filled last, after the timetable changed.
    // Throws ViewError when that cell holds no class any more.
    void refill(const WholeSchoolView &view);
    // The lesson of the filled cell (empty texts for a free period).
    MarkedLesson lesson() const;

    // The clicked class's subjects placed too often ("科目_1") or too rarely ("科目_2"),
    // for the manual-entry window.
    const QStringList &manualEntryItems() const { return manualEntryItems_; }
    void setManualEntryItems(QStringList items) { manualEntryItems_ = std::move(items); }

private:
    void fillClassWeek(const QString &cls);
    void fillBalance(const QString &cls);
    void fillTeacherWeek(const WholeSchoolView &view);

    SidePanelParts parts_;
    QStringList manualEntryItems_;
    int row_ = 0, col_ = 0;
};

} // namespace views
