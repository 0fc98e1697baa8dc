#include "cli/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/ExitStatus.h"
#include "cli/FileJob.h"
#include "cli/Notes.h"
#include "cli/Operands.h"
#include "cli/OrderedOutput.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/listing/DisplayText.h"

namespace brellix::cli {
namespace {

using Clock = std::chrono::steady_clock;

// What the files of a run gave, counted as they are written.
struct Tally {
    uint64_t files = 0;
    uint64_t listed = 0;
    uint64_t withErrors = 0;
    uint64_t withWarnings = 0;  // and no error
    std::map<std::string, uint64_t> problems;  // by code
    bool writeFailed = false;

    void Add(const FileResult& r) {
        ++files;
        writeFailed = writeFailed || r.writeFailed;
        if (r.shrank) {
            ++problems["vanished"];
            return;
        }
        if (r.problem) {
            ++problems[r.problem->code];
            return;
        }
        ++listed;
        if (r.errors > 0) ++withErrors;
        else if (r.warnings > 0) ++withWarnings;
    }
};

std::string Count(uint64_t n, const char* one, const char* many) {
    return GroupedNumber(n) + " " + (n == 1 ? one : many);
}

// "4,000 files: 3,960 listed, 40 not TIFF".
std::string SummaryLine(const Tally& t, const DumpOptions& o) {
    std::string line = Count(t.files, "file", "files") + ": " + GroupedNumber(t.listed) +
                       (o.check ? " checked" : o.map ? " mapped" : " listed");
    if (o.check) line += " (" + GroupedNumber(t.withErrors) + " with errors, " + GroupedNumber(t.withWarnings) + " with warnings only)";
    static const std::pair<const char*, const char*> kWords[] = {
        {"not-tiff", "not TIFF"},  {"unreadable", "unreadable"},   {"folder", "folders"},
        {"vanished", "vanished"},  {"not-regular", "not regular"}, {"no-such-page", "without the page"},
    };
    for (const auto& [code, words] : kWords) {
        const auto at = t.problems.find(code);
        if (at != t.problems.end()) line += ", " + GroupedNumber(at->second) + " " + words;
    }
    return line + "\n";
}

int ExitStatus(const Tally& t, const DumpOptions& o) {
    if (t.writeFailed) return kExitTrouble;
    uint64_t trouble = 0;
    for (const auto& [code, n] : t.problems)
        if (code != "not-tiff") trouble += n;
    if (trouble > 0) return kExitTrouble;
    const bool notTiff = t.problems.count("not-tiff") > 0;
    if (o.check) return notTiff || t.withErrors > 0 || t.withWarnings > 0 ? kExitFindings : kExitListed;
    return notTiff ? kExitFindings : kExitListed;
}

// The progress line on standard error: "1,234 of 4,000 files, 2,345 files/s, photos/2024".
class ProgressLine {
public:
    // `operandsLock` is the lock under which the workers take their files from `operands`.
    ProgressLine(const DumpOptions& o, const Operands& operands, std::mutex& operandsLock)
        : operands_(operands), operandsLock_(operandsLock), start_(Clock::now()),
          shown_(o.progress == cli::Progress::On || (o.progress == cli::Progress::Auto && ::isatty(STDERR_FILENO))),
          forced_(o.progress == cli::Progress::On) {}

    // Called under the output's lock as each file is written.
    void Update(uint64_t done) {
        if (!shown_) return;
        const auto now = Clock::now();
        // Only a run longer than about a second shows it, and then ten times a second.
        if (!forced_ && now - start_ < std::chrono::seconds(1)) return;
        if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        // What the operands know, read while no worker is taking a file from them.
        std::optional<uint64_t> total;
        std::string folder;
        {
            std::lock_guard lock(operandsLock_);
            total = operands_.Total();
            folder = operands_.CurrentFolder();
        }
        std::string line = "\r\x1b[K" + (total ? GroupedNumber(done) + " of " + Count(*total, "file", "files")
                                                : Count(done, "file", "files"));
        line += ", " + GroupedNumber(static_cast<uint64_t>(seconds > 0 ? done / seconds : 0)) + " files/s";
        if (!folder.empty()) {
            line += ", ";
            AppendPathDisplay(line, folder);
        }
        DescriptorSink(STDERR_FILENO).Write(line);
        drawn_ = true;
    }
    void Clear() {
        if (drawn_) DescriptorSink(STDERR_FILENO).Write("\r\x1b[K");
        drawn_ = false;
    }

private:
    const Operands& operands_;
    std::mutex& operandsLock_;
    Clock::time_point start_;
    Clock::time_point last_;
    bool shown_;
    bool forced_;
    bool drawn_ = false;
};

// Standard error for the files' notes: the progress line is cleared first,
// so that a note begins a line of its own. Written under the output's lock,
// as the progress line is.
class NotesBelowProgress final : public OutputSink {
public:
    NotesBelowProgress(OutputSink& err, ProgressLine& progress) : err_(err), progress_(progress) {}
    bool Write(std::string_view bytes) override {
        progress_.Clear();
        return err_.Write(bytes);
    }
    int Error() const override { return err_.Error(); }

private:
    OutputSink& err_;
    ProgressLine& progress_;
};

int Threads(const DumpOptions& o) {
    if (o.jobs > 0) return o.jobs;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int RunFiles(const DumpOptions& options) {
    Operands operands(options);
    if (!operands.ListOpened()) {
        std::fputs(NoteLine(options.filesFrom, operands.ListError()).c_str(), stderr);
        return kExitTrouble;
    }
    DescriptorSink out(STDOUT_FILENO), err(STDERR_FILENO);
    Tally tally;
    std::mutex dispatch;  // Operands reads folders and lists: one thread at a time
    ProgressLine progress(options, operands, dispatch);
    NotesBelowProgress notes(err, progress);
    const int threads = operands.IsBatch() ? Threads(options) : 1;
    std::atomic<uint64_t> next{0};
    std::atomic<bool> stop{false};

    OrderedOutput ordered(out, notes, static_cast<std::size_t>(4 * threads), [&](const FileResult& r) {
        tally.Add(r);
        progress.Update(tally.files);
        if (r.writeFailed) stop = true;
    });
    auto work = [&] {
        while (!stop) {
            WorkItem item;
            uint64_t sequence;
            {
                std::lock_guard lock(dispatch);
                if (!operands.Next(item)) return;
                sequence = next++;
            }
            ordered.WaitToStart(sequence);
            OrderedOutput::Slot slot(ordered, sequence);
            std::string notes;
            const FileResult result = RunFileJob(item, options, JobPlace{sequence, operands.IsBatch()}, slot, notes);
            ordered.Finish(sequence, std::move(notes), result);
        }
    };
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& t : pool) t.join();
    }
    progress.Clear();
    if (!tally.writeFailed && !out.Write(RunEnding(options, operands.IsBatch(), tally.files))) tally.writeFailed = true;
    if (tally.writeFailed) {
        std::fprintf(stderr, "brellix-dump: cannot write the listing: %s\n", std::strerror(out.Error()));
        return kExitTrouble;
    }
    if (operands.IsBatch()) err.Write(SummaryLine(tally, options));
    return ExitStatus(tally, options);
}

}  // namespace brellix::cli
