#pragma once
// Six small weekly timetables side by side: six classes, or six teachers of a chosen
// subject, paged through six at a time. The window only reads 课表.

#include "shell/chrome/framed_window.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
namespace platform {
class FlexGrid;
}

class C4所有课表 : public chrome::FramedWindow {
public:
    explicit C4所有课表(QWidget *owner = nullptr);

    std::array<QRadioButton *, 2> optType{}; // "班级", "教师"
    QCheckBox *chkClass = nullptr;           // class mode: teachers under the subjects
    QComboBox *cmbTeacher = nullptr;         // teacher mode: the subject
    QPushButton *cmdUp = nullptr;
    QPushButton *cmdDown = nullptr;
    std::array<platform::FlexGrid *, 6> MSFlexGrid1{};
    std::array<QLabel *, 6> lblTitle{};

    QStringList ClassList;
    QStringList TeacherList;
    int ClassPageStart = 1;   // 1-based position of the page's first class
    int TeacherPageStart = 1; // likewise of its first teacher

    void optType_Click(int index);
    void cmbTeacher_Click();
    void chkClass_Click();
    void cmdDown_Click();
    void cmdUp_Click();

    static QString WeekdayLabel(int day); // "周一" … "周日"

private:
    void Form_Load();
    void LoadSubjects();
    void LoadClasses();
    void LoadSubjectTeachers();
    void ShowClassPage();
    void ShowTeacherPage();
    void showPage(const QStringList &list, int start, void (C4所有课表::*fill)(int, const QString &));
    void FillClassGrid(int index, const QString &cls);
    void FillTeacherGrid(int index, const QString &teacher);
    void ClearGrids();
    bool classMode() const;
    bool subjectChosen() const;

    bool teachersLoaded_ = false;
};
