#include "date_picker.h"

#include "platform/fonts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>

userDTPicker::userDTPicker(QWidget *parent) : QWidget(parent)
{
    txtText1 = new QLineEdit(this);
    txtText1->setFont(platform::uiFont(QStringLiteral("Tahoma"), 9));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtText1);
    showValue(true);
}

bool userDTPicker::Enabled() const { return txtText1->isEnabled(); }

void userDTPicker::SetEnabled(bool value)
{
    txtText1->setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void userDTPicker::SetShowWeekDay(bool value)
{
    showWeekDay_ = value;
    emit PropertyChanged(QStringLiteral("ShowWeekDay"));
    showValue(false);
}

QDate userDTPicker::Value() const { return QDate::fromString(storedValue_, QStringLiteral("yyyy-M-d")); }

void userDTPicker::SetValue(const QDate &value)
{
    storedValue_ = value.toString(QStringLiteral("yyyy-MM-dd"));
    showValue(false);
    emit PropertyChanged(QStringLiteral("Value"));
}

QString userDTPicker::Text() const { return txtText1->text(); }

void userDTPicker::SetText(const QString &value)
{
    txtText1->setText(value);
    emit PropertyChanged(QStringLiteral("Text"));
}

int userDTPicker::iWeekday(int Firstdayofweek) const
{
    const int first = Firstdayofweek == 0 ? (QLocale().firstDayOfWeek() % 7) + 1 : Firstdayofweek;
    const int sundayBased = Value().dayOfWeek() % 7 + 1; // 1 = Sunday … 7 = Saturday
    return (sundayBased - first + 7) % 7 + 1;
}

void userDTPicker::showValue(bool raiseChange)
{
    if (storedValue_.isEmpty())
        storedValue_ = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QDate d = Value();
    QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
    if (showWeekDay_) {
        static const QString days = QStringLiteral("一二三四五六日");
        text += QStringLiteral("  星期") + days.at(d.dayOfWeek() - 1);
    }
    txtText1->setText(text);
    if (raiseChange)
        emit Change();
}
