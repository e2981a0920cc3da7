#pragma once
// The production dialogs: Qt message, input, file and folder dialogs.

#include "platform/dialogs.h"

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

protected:
    QString chooseFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
};

// Loads Qt's own Chinese texts (qtbase_zh_CN from the system's Qt translations), so
// that the file and folder dialogs and standard buttons speak the program's language.
// False when the translations are not installed: those dialogs then stay English.
bool installQtTranslations();

} // namespace platform
