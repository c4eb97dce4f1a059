/*
 * Makes sure a folder exists, belongs to the effective user and is not writable by group or
 * others, and returns the first check that fails. A missing folder is created and then checked
 * like one found; an existing one is never altered.
 */
#include "opctoolkit/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Makes the missing folder owner-only and looks at what was made.
FolderCheck CreateFolder(const std::string& path, struct stat* info) {
    // Makes only the last folder of the path, so a missing parent is reported, not created.
    if (mkdir(path.c_str(), 0700) != 0)
        return errno == ENOENT ? FolderCheck::NoParent : FolderCheck::CannotCreate;
    return lstat(path.c_str(), info) == 0 ? FolderCheck::Ready : FolderCheck::CannotCreate;
}

}  // namespace

FolderCheck PreparePrivateFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();  // a trailing slash would make lstat follow a symbolic link
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        const FolderCheck made =
            errno == ENOENT ? CreateFolder(path, &info) : FolderCheck::CannotCreate;
        if (made != FolderCheck::Ready)
            return made;
    }
    if (S_ISLNK(info.st_mode))
        return FolderCheck::SymbolicLink;
    if (!S_ISDIR(info.st_mode))
        return FolderCheck::NotAFolder;
    if (info.st_uid != geteuid())
        return FolderCheck::OtherOwner;
    // Only write access counts: 0755 passes, 0775 does not.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return FolderCheck::OpenToOthers;
    return FolderCheck::Ready;
}
