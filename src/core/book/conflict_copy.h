// The copies of the book that sync services leave beside it when two
// machines changed it at once, each holding the version that lost.
#pragma once

#include <string_view>

namespace vintora {

// Whether name, a file name in the book's folder, is a conflict copy of the
// book named bookName ("vintora.txt"):
//   Syncthing  vintora.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.txt (DEVICE: 7 letters or digits)
//   Nextcloud  vintora (conflicted copy 2026-12-16 093000).txt
//   Dropbox    vintora (Name's conflicted copy 2026-12-16).txt, in Japanese
//              vintora (Name の競合コピー 2026-12-16).txt
bool IsConflictCopyOf(std::string_view name, std::string_view bookName);

}  // namespace vintora
