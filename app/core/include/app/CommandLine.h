#pragma once
// The file named on the main program's command line.
#include <string>
#include <vector>

// The first argument that is not an option ("-..."), made absolute against the folder the
// program was started in, so a running instance that is handed the path finds the same file;
// empty when there is none.
std::string CommandLineFile(const std::vector<std::string>& arguments,
                            const std::string& workingFolder);
