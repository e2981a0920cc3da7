#pragma once
// The production dialogs: Qt message, input, file and folder dialogs.

#include "platform/dialogs.h"

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter, const QString &startDir) override;
    QString pickFolder(const QString &title, const QString &startDir) override;
};

} // namespace platform
