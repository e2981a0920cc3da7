#pragma once
// Makes an automatic substitution proposal in 临时调课代课 as the user does: 代课,
// next Monday, the teacher, 自动代课. False when the window offers no proposal.

#include "controls/datepicker/date_picker.h"
#include "substitutes/substitutes_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace apptest {

inline bool proposeSubstitutes(E代课 *w, const QString &teacher)
{
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    w->Timer1->stop();
    QTest::mouseClick(w->Option3, Qt::LeftButton);
    settle();
    const QDate monday = QDate::currentDate().addDays(8 - QDate::currentDate().dayOfWeek());
    w->DTPicker1->SetValue(monday);
    w->DTPicker2->SetValue(monday);
    const int index = w->Combo1->findText(teacher);
    if (index < 0)
        return false;
    w->Combo1->setCurrentIndex(index);
    emit w->Combo1->activated(index);
    settle();
    if (!w->Command1->isEnabled())
        return false;
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    settle();
    return w->hasUnsavedEdits();
}

} // namespace apptest
