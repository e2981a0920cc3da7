/*
 * Sends the program's questions to one current service, which is silent until setDialogs names
 * another. The file and folder pickers work out a start folder, call the service's own chooser and
 * remember where the user ended up. A question's owner is the window of the innermost QuestionsOf,
 * else whatever the registered lookup finds. ScriptedDialogs makes itself the current service for
 * its lifetime, records what is asked and replies from prepared answers.
 */
#include "dialogs.h"

#include "app_info.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

namespace platform {

namespace {

// Shows nothing: a box gets its default answer, and the other requests get an empty string, which
// openFile and pickFolder take as no choice.
class SilentDialogs : public Dialogs {
public:
    MsgAnswer msgBox(const QString &, MsgButtons buttons, MsgIcon, const QString &) override
    {
        return defaultAnswer(buttons);
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }

protected:
    QString chooseFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};

SilentDialogs g_silent;
// Never null, because setDialogs turns null into g_silent; dialogs() relies on this when it
// dereferences.
Dialogs *g_current = &g_silent;
// Becomes null when the window is destroyed, and questionOwner then goes on to the lookup.
QPointer<QObject> g_questionsOf;
QObject *(*g_ownerLookup)() = nullptr;

} // namespace

// Scopes nest: each keeps the owner it displaced and puts it back at its end, so they must end in
// the reverse order of their start.
QuestionsOf::QuestionsOf(QObject *window) : previous_(g_questionsOf) { g_questionsOf = window; }

QuestionsOf::~QuestionsOf() { g_questionsOf = previous_; }

QObject *questionOwner()
{
    if (g_questionsOf)
        return g_questionsOf;
    return g_ownerLookup ? g_ownerLookup() : nullptr;
}

// Leaves the lookup out on purpose: questionWindow, which the lookup itself calls, asks here, and
// going through questionOwner instead would recurse without end.
QObject *namedQuestionOwner() { return g_questionsOf; }

void setQuestionOwnerLookup(QObject *(*lookup)()) { g_ownerLookup = lookup; }

// Each candidate must still exist as a folder, so a remembered one deleted since is passed over
// for home, then the documents folder, then the user's home directory.
QString Dialogs::startFolder(const QString &home) const
{
    const QString last = lastFolders_.value(home);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    if (!home.isEmpty() && QFileInfo(home).isDir())
        return QDir::cleanPath(home);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString Dialogs::openFile(const QString &title, const QString &filter, const QString &home)
{
    const QString chosen = chooseFile(title, filter, startFolder(home));
    // Remembered under the caller's home, so pickers with different homes do not disturb each
    // other. Choosing /a/b/x.xls makes /a/b the next start for that home; an empty choice leaves
    // the memory as it was.
    if (!chosen.isEmpty())
        lastFolders_.insert(home, QFileInfo(chosen).absolutePath());
    return chosen;
}

QString Dialogs::pickFolder(const QString &title, const QString &home)
{
    const QString chosen = chooseFolder(title, startFolder(home));
    if (!chosen.isEmpty())
        lastFolders_.insert(home, QDir::cleanPath(chosen));
    return chosen;
}

MsgAnswer Dialogs::msgBoxBeside(const QRect &inSight, const QString &text, MsgButtons buttons, MsgIcon icon,
                                const QString &title)
{
    // The earlier rectangle is put back rather than cleared, so that a call made while another box
    // is open leaves the outer one's value intact.
    const QRect before = std::exchange(inSight_, inSight);
    const MsgAnswer answer = msgBox(text, buttons, icon, title);
    inSight_ = before;
    return answer;
}

// Drops the details; a service that can present them overrides this.
MsgAnswer Dialogs::msgBoxDetails(const QString &summary, const QStringList &, MsgButtons buttons, MsgIcon icon,
                                 const QString &title)
{
    return msgBox(summary, buttons, icon, title);
}

Dialogs &dialogs() { return *g_current; }

void setDialogs(Dialogs *service) { g_current = service ? service : &g_silent; }

// Picks the first button each set names: YesNo gives Yes, AbortRetryIgnore gives Abort. Code run
// under the silent service therefore gets consent to its yes-or-no questions.
MsgAnswer defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgAnswer::OK;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    return MsgAnswer::OK;
}

// Remembers the service it displaces before taking its place; nested instances must be destroyed
// innermost first.
ScriptedDialogs::ScriptedDialogs() : previous_(&dialogs()) { setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { setDialogs(previous_); }

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const auto &q : asked_)
        if (q.kind == Kind::MsgBox)
            texts.append(q.text);
    return texts;
}

MsgAnswer ScriptedDialogs::msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    return ask({Kind::MsgBox, text, title.isEmpty() ? programTitle() : title, buttons, icon, {}, keepInSight(), {},
                questionOwner()});
}

MsgAnswer ScriptedDialogs::msgBoxDetails(const QString &summary, const QStringList &details, MsgButtons buttons,
                                         MsgIcon icon, const QString &title)
{
    return ask({Kind::MsgBox, summary, title.isEmpty() ? programTitle() : title, buttons, icon, {}, keepInSight(),
                details, questionOwner()});
}

// Recorded before any answer is sought, so the callback already finds its question in the list. A
// callback that returns no answer passes the question on to the queue, and one that answers leaves
// the queue untouched; an empty queue gives the default answer.
MsgAnswer ScriptedDialogs::ask(Question q)
{
    asked_.push_back(q);
    if (onMsgBox) {
        if (auto answer = onMsgBox(q))
            return *answer;
    }
    if (answers_.empty())
        return defaultAnswer(q.buttons);
    MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

// Input boxes, file pickers and folder pickers draw on this one queue, so texts must be queued in
// the order the questions come. An exhausted queue replies with an empty string.
QString ScriptedDialogs::nextText()
{
    if (texts_.empty())
        return {};
    QString t = texts_.front();
    texts_.pop_front();
    return t;
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &)
{
    asked_.push_back({Kind::InputBox, prompt, title.isEmpty() ? programTitle() : title});
    return nextText();
}

QString ScriptedDialogs::chooseFile(const QString &title, const QString &, const QString &folder)
{
    // The recorded folder is the start folder openFile worked out, so a test can check where the
    // picker would have opened.
    asked_.push_back({Kind::OpenFile, title, title, MsgButtons::OK, MsgIcon::None, folder});
    return nextText();
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &folder)
{
    asked_.push_back({Kind::PickFolder, title, title, MsgButtons::OK, MsgIcon::None, folder});
    return nextText();
}

} // namespace platform
