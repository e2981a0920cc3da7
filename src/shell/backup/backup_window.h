#pragma once
// Dated backups of the databases into a folder of the user's choice, restore of
// Database.db or main.db from a checked backup file, and the settings of the
// automatic backup at start.

#include "platform/widgets/window_registry.h"
#include "shell/chrome/framed_window.h"

#include <QLabel>
#include <QLineEdit>

class Command;

class D9备份恢复 : public chrome::FramedWindow {
public:
    explicit D9备份恢复(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;     // "数据备份目录:"
    QLineEdit *Text1 = nullptr;   // backup folder
    Command *Command1 = nullptr;  // "浏 览"
    QLabel *lblLabel2 = nullptr;  // "数据备份同期:"
    QLabel *lblLabel3 = nullptr;  // "每隔"
    QLineEdit *Text2 = nullptr;   // cycle in days
    QLabel *lblLabel4 = nullptr;  // "天"
    QLabel *Label2 = nullptr;     // hint
    QLabel *lblLabel5 = nullptr;  // "上次备份时间:"
    QLabel *lblLabel6 = nullptr;  // BackUpDate as stored
    Command *Command2 = nullptr;  // "备  份"
    Command *cmdCommand3 = nullptr; // "恢  复"

    void Command1_Click();
    void Command2_Click();
    void cmdCommand3_Click();
    // False when the key is refused.
    bool Text2_KeyPress(QChar key);
    void Text2_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    // Writes the boxes' settings when they hold a usable value: the buttons and the
    // close mark take no focus, so waiting for the box to lose it would lose them.
    void storeTypedSettings();
    // Writes one setting; a refused write is kept to be said once (with the backup's
    // result, or at the close), not on every key typed.
    void storeSetting(const QString &key, const QString &value);
    // Says the refused settings write, if there is one not yet said (once a window).
    void sayRefusedSettings();
    // After a restore: fresh connection and timetable, the status line and the open
    // windows that read the replaced database read again.
    void showRestoredData(Windows::Database replaced);

    QString settingsRefusal_; // why the last settings write failed, until it is said
    bool settingsRefusalSaid_ = false; // said once for this window
};
