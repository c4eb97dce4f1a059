#pragma once
// The folder of the clients' socket must be the user's alone: whoever else could write in it
// could put a socket of their own in the server's place. A missing folder is created owner-only
// (its parent must exist); an existing one is used only when it is a real folder (no symbolic
// link), owned by the user, and neither group- nor world-writable.
#include <string>

enum class FolderCheck { Ready, NotAFolder, OtherOwner, OpenToOthers, CannotCreate };

FolderCheck PreparePrivateFolder(const std::string& folder);
