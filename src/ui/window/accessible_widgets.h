// Tells Qt's accessibility which interfaces the program's own widgets have:
// the main window is a window (a plain widget would be a mere panel), and the
// tab strip and the title bars say what a screen reader needs. Once per
// program, before the first window is built; again does nothing.
#pragma once

namespace vintora {

void InstallAccessibleWidgets();

}  // namespace vintora
