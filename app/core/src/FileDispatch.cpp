/*
 * Supports opening a data file: the path's ending gives the kind, the kind gives the frame title,
 * and two helpers restore write permission and resolve the path. Only those two touch the file
 * system.
 */
#include "app/FileDispatch.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

#include "app/CommandIds.h"

FileKind ClassifyDataFile(std::string_view path) {
    if (path.size() < 3)
        return FileKind::None;
    // The dot is not part of the test, so "x.plr" and "xplr" are both Native.
    std::string extension(path.substr(path.size() - 3));
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == "PLR")
        return FileKind::Native;
    if (extension == "ARF")
        return FileKind::Cumulative;
    if (extension == "RDZ")
        return FileKind::Segmented;
    return FileKind::None;
}

uint32_t FrameTitleId(FileKind kind) {
    switch (kind) {
        case FileKind::Native:
        case FileKind::Segmented:
            return res::kHistoryTitle;
        case FileKind::Cumulative:
            return res::kReportTitle;
        case FileKind::None:
            break;
    }
    return 0;
}

bool RestoreWriteBit(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // chmod is skipped when the bit is already set, because it fails for a user who does not own
    // the file.
    return (info.st_mode & S_IWUSR) != 0 || chmod(path.c_str(), info.st_mode | S_IWUSR) == 0;
}

std::string CanonicalPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result, which must be freed after the copy.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string canonical(resolved);
    free(resolved);
    return canonical;
}
