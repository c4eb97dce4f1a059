#include "opctoolkit/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FolderCheck PreparePrivateFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();  // a trailing slash would make lstat follow a symbolic link
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || mkdir(path.c_str(), 0700) != 0 || lstat(path.c_str(), &info) != 0)
            return FolderCheck::CannotCreate;
    }
    if (!S_ISDIR(info.st_mode))
        return FolderCheck::NotAFolder;
    if (info.st_uid != geteuid())
        return FolderCheck::OtherOwner;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return FolderCheck::OpenToOthers;
    return FolderCheck::Ready;
}
