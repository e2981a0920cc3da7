#pragma once
// Which window a question belongs to when the code asking names none: the window the
// user last acted in (pressed a mouse button or key in, or asked to close), while it
// is shown. The program's own question boxes and file dialogs do not count, so a
// question that follows a file dialog still belongs to the window that opened it.

class QWidget;

namespace platform {

// Starts following the user's actions (once per application) and makes the window
// found here the owner of questions asked without a QuestionsOf.
void trackActingWindow();

// The window questions asked now belong to: the innermost QuestionsOf, else the window
// the user last acted in when it is still shown, else the active window, else the
// latest shown one. nullptr when no window is shown.
QWidget *questionWindow();

} // namespace platform
