// A second start asks the running copy to bring its window forward through a
// Unix stream socket beside the instance lock file. The socket carries no
// data: a connection from a process of the same user is the request.
#pragma once

#include <string>
#include <string_view>

namespace vintora {

// The socket's path for instance `name`: in InstanceLockFolder's folder for
// $XDG_RUNTIME_DIR, named after the lock file. Empty when there is no such
// folder or the path does not fit a socket address.
std::string ShowRequestPath(std::string_view name);

// The same in `folder` (ending in "/").
std::string ShowRequestPathIn(const std::string& folder, std::string_view name);

// Listens at path for the rest of the process. Whatever is there (a socket
// left by a copy that was killed) is replaced, so call it only while holding
// the instance lock. The socket file is for its owner alone (mode 0600); it
// is made under a umask that lets nobody in, so call this before other
// threads start. Returns a non-blocking, close-on-exec listening socket, or -1.
int ListenForShowRequests(const std::string& path);

// Asks the copy listening at path to show itself, without waiting for it.
// False when nobody listens there.
bool RequestShow(const std::string& path);

// Accepts every pending connection on a socket from ListenForShowRequests.
// True when one of them came from a process of this user.
bool TakeShowRequests(int listener);

}  // namespace vintora
