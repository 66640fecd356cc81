// The program's icon: the notebook of resources/icons, built into the program
// so that it shows from the build folder as well as when installed.
#pragma once

#include <QIcon>

namespace vintora {

// Every size of resources/icons/vintora-SIZE.png, for the title bar's
// system-menu button and the window manager (task lists, Alt+Tab).
QIcon AppIcon();

}  // namespace vintora
