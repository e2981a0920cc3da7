#include "pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initShellPictures() { Q_INIT_RESOURCE(shell_pictures); }

void shell::loadPictures() { initShellPictures(); }
