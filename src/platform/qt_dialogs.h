#pragma once
// The production dialogs: Qt message, input, file and folder dialogs.

#include "platform/dialogs.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    // Questions open over the window they belong to (platform/acting_window).
    QtDialogs();
    MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    MsgAnswer msgBoxDetails(const QString &summary, const QStringList &details, MsgButtons buttons, MsgIcon icon,
                            const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

protected:
    QString chooseFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
};

// Where a box with a frame of this size goes so as to leave `inSight` uncovered within
// `available`: below it, else above, else to its right or left; when no side has room,
// on the side with the most, as far into it as the screen allows.
QPoint placeClearOf(const QSize &frame, const QRect &inSight, const QRect &available);

// Loads Qt's own Chinese texts (qtbase_zh_CN from the system's Qt translations), so
// that the file and folder dialogs and standard buttons speak the program's language.
// False when the translations are not installed: those dialogs then stay English.
bool installQtTranslations();

} // namespace platform
