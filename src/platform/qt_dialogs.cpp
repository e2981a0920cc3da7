#include "qt_dialogs.h"

#include "platform/app_info.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QWidget *parentWindow() { return QApplication::activeWindow(); }

QString caption(const QString &title) { return title.isEmpty() ? programTitle() : title; }

} // namespace

MsgAnswer QtDialogs::msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(caption(title));
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    struct Choice { QMessageBox::StandardButton button; MsgAnswer answer; const char *label; };
    std::vector<Choice> choices;
    switch (buttons) {
    case MsgButtons::OK: choices = {{QMessageBox::Ok, MsgAnswer::OK, "确定"}}; break;
    case MsgButtons::OKCancel:
        choices = {{QMessageBox::Ok, MsgAnswer::OK, "确定"}, {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    case MsgButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, MsgAnswer::Abort, "中止"},
                   {QMessageBox::Retry, MsgAnswer::Retry, "重试"},
                   {QMessageBox::Ignore, MsgAnswer::Ignore, "忽略"}};
        break;
    case MsgButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, MsgAnswer::Yes, "是"},
                   {QMessageBox::No, MsgAnswer::No, "否"},
                   {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    case MsgButtons::YesNo:
        choices = {{QMessageBox::Yes, MsgAnswer::Yes, "是"}, {QMessageBox::No, MsgAnswer::No, "否"}};
        break;
    case MsgButtons::RetryCancel:
        choices = {{QMessageBox::Retry, MsgAnswer::Retry, "重试"}, {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    }
    for (const Choice &c : choices)
        box.addButton(c.button)->setText(QString::fromUtf8(c.label));
    box.setDefaultButton(choices.front().button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice &c : choices)
        if (c.button == pressed)
            return c.answer;
    // Closed with the window's close button: the last (cancel-like) choice.
    return choices.size() > 1 ? choices.back().answer : choices.front().answer;
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog box(parentWindow());
    box.setWindowTitle(caption(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // Its buttons speak the program's language, as the message boxes' do.
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::openFile(const QString &title, const QString &filter, const QString &startDir)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, startDir, filter);
}

QString QtDialogs::pickFolder(const QString &title, const QString &startDir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title, startDir);
}

} // namespace platform
