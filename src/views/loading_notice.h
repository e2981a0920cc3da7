#pragma once
// The notice shown while the whole-school timetable is built; it closes itself two
// seconds after it was loaded.

#include <QLabel>
#include <QTimer>
#include <QWidget>

class D8加载 : public QWidget {
public:
    explicit D8加载(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QTimer Timer1;

private:
    void Form_Load();
    void Timer1_Timer();
};
