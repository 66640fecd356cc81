// A second start brings the running copy's window to the front.
#pragma once

class QWidget;

namespace vintora {

// From now on, each request a second start makes on `listener` (a socket from
// ListenForShowRequests, owned from here on) brings window to the front.
// Does nothing when listener is -1.
void BringToFrontOnRequest(int listener, QWidget& window);

// Restores window when it is minimized, raises it and activates it, in
// whichever mode it is; an open modal box stays above it and gets the focus.
void BringToFront(QWidget& window);

}  // namespace vintora
