#pragma once
// Runs the lister as a script would, with its standard output and error
// captured, and how much memory it took at most.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace brellix::testing {

struct DumpRun {
    int status = -1;
    std::string out;
    std::string err;
    long peakKiB = 0;  // the lister's largest resident set
};

// A word for the shell that stands for the text itself.
inline std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The start of the names of this process's scratch files.
inline std::string ScratchPrefix() { return "brellix-dump-run-" + std::to_string(getpid()) + "-"; }

// A name of this process's own, so that tests running side by side never share files.
inline std::string ScratchPath(const std::string& name) { return ::testing::TempDir() + "/" + ScratchPrefix() + name; }

// Removes this process's scratch files and folders when its tests are done.
class ScratchCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code error;
        const std::string prefix = ScratchPrefix();
        for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir(), error))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove_all(entry.path(), error);
    }
};
inline ::testing::Environment* const kScratchCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

inline std::string WriteScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ScratchPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Runs `brellix-dump ARGS`; `stdoutTo` replaces the captured standard output
// (e.g. /dev/full), `folder`, when given, is the folder it runs in, and
// `wrapper`, when given, the command that runs it (as another user, say).
// The peak is taken by /usr/bin/time: a child forked from this process starts
// with this process's pages, which its own resource usage would count.
inline DumpRun RunDump(const std::string& args, const std::string& stdoutTo = "", const std::string& folder = "",
                       const std::string& wrapper = "") {
    static int runs = 0;  // each run writes files of its own, which another user may then create
    const std::string run = std::to_string(++runs);
    const std::string out = stdoutTo.empty() ? ScratchPath("out" + run) : stdoutTo, err = ScratchPath("err" + run),
                      peak = ScratchPath("peak" + run);
    const std::string command = (folder.empty() ? "" : "cd " + ShellQuoted(folder) + " && ") +
                                "exec /usr/bin/time -f %M -o " + ShellQuoted(peak) + " " + wrapper +
                                (wrapper.empty() ? "" : " ") + std::string(BRELLIX_DUMP_PATH) + " " + args + " >" +
                                ShellQuoted(out) + " 2>" + ShellQuoted(err);
    DumpRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // time writes a line for a failure or a signal, then the peak in KiB.
    std::istringstream timed(ReadWhole(peak));
    for (std::string line; std::getline(timed, line);) {
        if (line.rfind("Command terminated by signal", 0) == 0) r.status = -1;
        else if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) r.peakKiB = std::stol(line);
    }
    if (stdoutTo.empty()) r.out = ReadWhole(out);
    r.err = ReadWhole(err);
    if (stdoutTo.empty()) std::remove(out.c_str());
    std::remove(err.c_str());
    std::remove(peak.c_str());
    return r;
}

}  // namespace brellix::testing
