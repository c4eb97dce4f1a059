/*
 * Runs a small host program as a separate process and compares the line it prints, to show which
 * folder the settings libraries read from. Each test copies the program into a temporary folder,
 * because its own location decides the default folder. Ini files with other values are put where
 * they must not be read, so a wrong folder shows in the output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the program (with one argument when it is not empty) in the working directory given
// and returns what it printed.
std::string RunIn(const std::string& program, const std::string& workingDirectory,
                  const std::string& argument = "") {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // An empty argument passes a null pointer, which ends the list early, so the program sees
        // no argument at all.
        if (chdir(workingDirectory.c_str()) == 0)
            execl(program.c_str(), program.c_str(), argument.empty() ? nullptr : argument.c_str(),
                  nullptr);
        // Reached only when chdir or execl failed. _exit skips the exit handlers copied from the
        // test process, and 127 makes the parent return <failed>.
        _exit(127);
    }
    // The parent's write end has to go, or the read loop would never see the end of the output.
    close(pipeEnds[1]);
    std::string output;
    std::array<char, 256> buffer;
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
        output.append(buffer.data(), static_cast<size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    // Waits only after the pipe is drained, so a child with much output cannot block on a full
    // pipe.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "<failed>";
}

TEST(SettingsLibraries, ReadTheIniFilesNextToTheHostProgram) {
    TempProgramFolder elsewhere;
    WriteText(elsewhere.File("QCom.ini"), "[ComSet]\nAddress=1\n");
    WriteText(elsewhere.File("QViewDef.ini"), "[ViewDef]\nClrGrid=1\n");
    TempProgramFolder host;
    const std::string probe = host.File("probe");
    fs::copy_file(TAVLO_HOST_PROBE, probe);
    WriteText(host.File("QCom.ini"), "[ComSet]\nComPort=COM123\nAddress=77\n");
    WriteText(host.File("QViewDef.ini"), "[ViewDef]\nClrGrid=-1\nYLow=12.34567\n");

    // COM123 is cut to COM12, the missing interval gives 1, -1 prints as the unsigned 4294967295,
    // and 12.34567 is rounded to three decimals.
    EXPECT_EQ(RunIn(probe, elsewhere.Path()),
              "port=COM12 address=77 interval=1 grid=4294967295 ylow=12.346\n");
}

TEST(SettingsLibraries, GiveTheDefaultsWithoutIniFiles) {
    TempProgramFolder host;
    const std::string probe = host.File("probe");
    fs::copy_file(TAVLO_HOST_PROBE, probe);
    EXPECT_EQ(RunIn(probe, host.Path()),
              "port=COM1 address=8 interval=1 grid=4227072 ylow=0.000\n");
}

TEST(SettingsLibraries, FollowTheProgramFolderTheHostSets) {
    TempProgramFolder chosen;
    WriteText(chosen.File("QCom.ini"), "[ComSet]\nAddress=55\nInterval=30\n");
    WriteText(chosen.File("QViewDef.ini"), "[ViewDef]\nYMode=1\nYLow=-2.5\n");
    TempProgramFolder host;
    const std::string probe = host.File("probe");
    fs::copy_file(TAVLO_HOST_PROBE, probe);
    // Lies next to the program and must be ignored once a folder is given: address 55 is expected,
    // not 77.
    WriteText(host.File("QCom.ini"), "[ComSet]\nAddress=77\n");
    EXPECT_EQ(RunIn(probe, host.Path(), chosen.Path()),
              "port=COM1 address=55 interval=30 grid=4227072 ylow=-2.500\n");
}

}  // namespace
