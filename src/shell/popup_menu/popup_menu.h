#pragma once
// The small pop-up menu of the main window's title bar and of the timetable window:
// feedback, school settings, online upgrade and the help page. It closes on a chosen
// entry or on a click beside the entries; the entry under the pointer lights up.

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>

class png;

class D其他 : public QWidget {
public:
    explicit D其他(QWidget *owner = nullptr);

    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    png *png1 = nullptr, *png2 = nullptr, *png3 = nullptr, *png4 = nullptr;
    QTimer *Timer1 = nullptr;

    void Label1_Click(); // "意见反馈"
    void Label2_Click(); // "排课设置"
    void Label3_Click(); // "在线升级"
    void Label4_Click(); // "排课说明"
    void Picture1_Click();
    void Form_Click();

    void Timer1_Timer();
    // Lights each highlight whose place holds the cursor (screen pixels).
    void updateHover(const QPoint &cursor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Form_Load();
    void openOwnedByMainWindow(const QString &name);
};
