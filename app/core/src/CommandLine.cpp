/*
 * Picks the file argument by text alone, without looking at the disk: "a.PLR" with folder "/data"
 * gives "/data/a.PLR", and an absolute argument is returned unchanged.
 */
#include "app/CommandLine.h"

std::string CommandLineFile(const std::vector<std::string>& arguments,
                            const std::string& workingFolder) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument[0] == '-')
            continue;
        if (argument[0] == '/' || workingFolder.empty())
            return argument;
        return workingFolder.back() == '/' ? workingFolder + argument
                                           : workingFolder + "/" + argument;
    }
    return {};
}
