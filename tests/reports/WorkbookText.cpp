/*
 * Runs a Python script on a workbook and returns all it prints, error output included, so that a
 * failure shows its reason.
 */
#include "WorkbookText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

std::string WorkbookText(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" TAVLO_READ_WORKBOOK "' '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot start the workbook reader";
        return {};
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        text.append(buffer, n);
    // Closed by hand to get the exit status; release() keeps the deleter from closing the pipe
    // again.
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << "the workbook reader failed on " << path << ":\n" << text;
    return text;
}
