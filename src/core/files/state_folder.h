// This machine's own folder for one book: data that must not travel with the
// book (a sync service carries the program folder, not this), such as the
// versions a merge replaced.
#pragma once

#include <optional>
#include <string>

namespace vintora {

// The name of the book's folder under the state folder: its real path,
// readable ("home-ann-.local-lib-vintora-vintora.txt", the tail when long),
// followed by a short hash of the whole path, so that two paths never share one.
std::string StateFolderKey(const std::string& bookRealPath);

// $XDG_STATE_HOME/vintora/KEY/ (an absolute XDG_STATE_HOME only), else
// $HOME/.local/state/vintora/KEY/, ending in "/", with KEY from the book's
// real path. nullopt when neither variable gives an absolute folder, or when
// the folder would lie inside the book's own folder (the one a sync service
// carries). Nothing is made until MakePrivateFolder.
std::optional<std::string> MachineStateFolder(const std::string& bookPath, const char* xdgStateHome,
                                              const char* home);

// Makes folder and every folder above it that is missing, each with mode
// 0700; false when one cannot be made or folder is no folder.
bool MakePrivateFolder(const std::string& folder);

}  // namespace vintora
