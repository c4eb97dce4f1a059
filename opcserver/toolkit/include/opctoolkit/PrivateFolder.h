#pragma once
// The folder of the clients' socket must be the user's alone: whoever else could write in it
// could put a socket of their own in the server's place. A missing folder is created owner-only
// (its parent must exist); an existing one is used only when it is a real folder (no symbolic
// link), owned by the user, and neither group- nor world-writable.
#include <string>

enum class FolderCheck {
    Ready,
    NotAFolder,    // a file (or a device, a pipe ...) stands at its name
    SymbolicLink,  // even to a folder of the user's: whoever may change the link moves it
    OtherOwner,
    OpenToOthers,  // group- or world-writable
    NoParent,      // missing, and so is its parent: it cannot be made
    CannotCreate,  // missing and cannot be made, or cannot be looked at
};

FolderCheck PreparePrivateFolder(const std::string& folder);
