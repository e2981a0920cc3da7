#pragma once
// The select-all and invert buttons of the import and export windows: every check
// box of the window, in creation order, yielding to the message loop after each
// control as the windows always did.

class QWidget;

namespace exchange {

// Ticks every check box (value 1).
void tickAll(QWidget *window);
// A ticked box becomes unticked; an unticked or greyed one becomes ticked.
void invertTicks(QWidget *window);

} // namespace exchange
