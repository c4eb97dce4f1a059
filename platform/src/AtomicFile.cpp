/*
 * Replaces a file by filling a hidden sibling, syncing it and renaming it over the destination;
 * reading is a plain loop to end of file. CreateTemporaryBeside hands its caller an open
 * descriptor and a name, and the caller must close the one and rename or unlink the other. A
 * failure before the rename leaves the destination untouched.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string* tempPath) {
    std::string name = path.substr(FolderOf(path).size());
    // "data/a.ini" gives "data/.a.ini.XXXXXX"; staying in one folder lets rename replace the
    // target in a single step.
    std::string pattern = FolderOf(path) + "." + name + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat old {};
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // mkostemp creates the file for its owner alone; fchmod ignores the umask, so the mode is set
    // exactly.
    if (fchmod(fd, mode) != 0) {
        close(fd);
        unlink(temp.data());
        return -1;
    }
    tempPath->assign(temp.data());
    return fd;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::string temp;
    int fd = CreateTemporaryBeside(path, &temp);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when writing
    // failed.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A failed open leaves contents as they were, but a later read error leaves the part read so
    // far.
    contents.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}
