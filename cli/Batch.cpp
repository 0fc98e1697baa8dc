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
#include <system_error>
#include <thread>
#include <vector>

#include "cli/CollectionReport.h"
#include "cli/CollectionTally.h"
#include "cli/ExitStatus.h"
#include "cli/FileJob.h"
#include "cli/Notes.h"
#include "cli/Operands.h"
#include "cli/OrderedOutput.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::cli {
namespace {

using Clock = std::chrono::steady_clock;

// What the files of a run gave, counted as they are written.
struct Tally {
    uint64_t files = 0;
    uint64_t listed = 0;
    uint64_t withErrors = 0;
    uint64_t withWarnings = 0;  // and no error
    uint64_t withInfos = 0;     // and nothing worse
    uint64_t skipped = 0;       // not beginning with a TIFF header, under --tiff-only
    uint64_t listsStopped = 0;  // lists of paths not read to their end
    std::map<std::string, uint64_t> problems;  // by code
    bool writeFailed = false;

    void Add(const FileResult& r) {
        writeFailed = writeFailed || r.writeFailed;
        if (r.listStopped) {
            ++listsStopped;
            return;
        }
        ++files;
        if (r.skipped) ++skipped;
        else if (r.problem) ++problems[r.problem->code];
        else if (r.shrank) ++problems["changed"];
        else ++listed;
        if (r.errors > 0) ++withErrors;
        else if (r.warnings > 0) ++withWarnings;
        else if (r.infos > 0) ++withInfos;
    }
    // Files with a finding of the severity or a worse one.
    uint64_t WithFindings(Severity least) const {
        return withErrors + (least != Severity::Error ? withWarnings : 0) + (least == Severity::Info ? withInfos : 0);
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
    static const struct {
        const char* code;
        const char* one;
        const char* many;
    } kWords[] = {
        {"not-tiff", "not TIFF", "not TIFF"},
        {"cut-short", "cut short", "cut short"},
        {"unreadable", "unreadable", "unreadable"},
        {"not-found", "not found", "not found"},
        {"folder", "folder", "folders"},
        {"vanished", "vanished", "vanished"},
        {"changed", "changed while read", "changed while read"},
        {"not-regular", "not regular", "not regular"},
        {"no-such-page", "without the page", "without the page"},
    };
    for (const auto& word : kWords) {
        const auto at = t.problems.find(word.code);
        if (at != t.problems.end()) line += ", " + Count(at->second, word.one, word.many);
    }
    if (t.skipped > 0) line += ", " + GroupedNumber(t.skipped) + " skipped (no TIFF header)";
    if (t.listsStopped > 0) line += ", " + Count(t.listsStopped, "list", "lists") + " not read to the end";
    return line + "\n";
}

// Broken TIFF files make the status 1, as findings do; what could not be read makes it 2.
bool IsBrokenFile(const std::string& code) { return code == "not-tiff" || code == "cut-short"; }

int ExitStatus(const Tally& t, const DumpOptions& o) {
    if (t.writeFailed) return kExitTrouble;
    uint64_t trouble = t.listsStopped;
    for (const auto& [code, n] : t.problems)
        if (!IsBrokenFile(code)) trouble += n;
    if (trouble > 0) return kExitTrouble;
    const bool broken = std::any_of(t.problems.begin(), t.problems.end(), [](const auto& p) { return IsBrokenFile(p.first); });
    if (o.check) return broken || t.WithFindings(o.failOn) > 0 ? kExitFindings : kExitListed;
    return broken ? kExitFindings : kExitListed;
}

// The progress line on standard error: "1,234 of 4,000 files, 2,345 files/s, photos/2024".
class ProgressLine {
public:
    // `operandsLock` is the lock under which the workers take their files from `operands`.
    ProgressLine(const DumpOptions& o, const Operands& operands, std::mutex& operandsLock)
        : operands_(operands), operandsLock_(operandsLock), start_(Clock::now()),
          // By default only where it is seen alone: on a terminal that the output does not go to.
          shown_(o.progress == cli::Progress::On || (o.progress == cli::Progress::Auto && !o.quiet &&
                                                     ::isatty(STDERR_FILENO) && !::isatty(STDOUT_FILENO))),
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
            AppendNameBytes(line, folder);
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

// More threads than this do not read files faster, and each holds output while it waits for its turn.
constexpr int kMostThreads = 64;
// How many files a thread may be ahead of the file being written: many, so
// that a file that takes long (a large page decoded) holds up no thread.
constexpr int kFilesAhead = 64;

int Threads(const DumpOptions& o) {
    if (o.jobs > 0) return std::min(o.jobs, kMostThreads);
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMostThreads)));
}

// Runs `work` on up to `threads` threads, this one among them; as many as the system gives.
template <typename Work>
void RunOnThreads(int threads, Work& work) {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the run goes on with those it has
        }
    }
    work();
    for (std::thread& t : pool) t.join();
}

// The run's command line, as the report names it.
std::string CommandLine(const std::vector<std::string>& arguments) {
    std::string line = "brellix-dump";
    for (const std::string& a : arguments) {
        line += ' ';
        const bool plain = !a.empty() && a.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=,:+@%") == std::string::npos;
        line += plain ? a : "'" + a + "'";
    }
    return line;
}

// The report of --report, opened before the first file.
std::unique_ptr<CollectionReport> OpenReport(const DumpOptions& options, const std::vector<std::string>& arguments) {
    if (options.reportPath.empty()) return nullptr;
    return std::make_unique<CollectionReport>(options.reportPath, CommandLine(arguments));
}

}  // namespace

int RunFiles(const DumpOptions& options, const std::vector<std::string>& arguments) {
    std::unique_ptr<CollectionReport> report;
    try {
        report = OpenReport(options, arguments);
    } catch (const std::exception& e) {
        std::fputs(NoteLine(e.what()).c_str(), stderr);
        return kExitTrouble;
    }
    Operands operands(options);
    if (!operands.ListsOpened()) {
        std::fputs(NoteLine(operands.ListName(), operands.ListError()).c_str(), stderr);
        return kExitTrouble;
    }
    DescriptorSink out(STDOUT_FILENO), err(STDERR_FILENO);
    Tally tally;
    std::mutex dispatch;  // Operands reads folders and lists: one thread at a time
    ProgressLine progress(options, operands, dispatch);
    NotesBelowProgress notes(err, progress);
    const bool batch = operands.IsBatch();
    const int threads = batch ? Threads(options) : 1;
    std::atomic<uint64_t> next{0};
    std::atomic<bool> stop{!out.Write(RunBeginning(options))};
    tally.writeFailed = stop;

    CollectionTally collection;
    bool reportFailed = false;
    OrderedOutput ordered(out, notes, static_cast<std::size_t>(kFilesAhead * threads), [&](const FileResult& r) {
        tally.Add(r);
        if (options.summary) collection.Add(r);  // only --summary reads it
        if (report && !reportFailed) {
            try {
                report->Add(r);
            } catch (const std::exception& e) {
                reportFailed = true;
                stop = true;
                notes.Write(NoteLine(e.what()));
            }
        }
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
            OrderedOutput::Slot slot(ordered, sequence, FileOpening(options, batch, item.path));
            std::string notes;
            const FileResult result = RunFileJob(item, options, batch, slot, notes);
            ordered.Finish(sequence, std::move(notes), result);
        }
    };
    RunOnThreads(threads, work);
    progress.Clear();
    if (!tally.writeFailed && !out.Write(RunEnding(options, batch, ordered.Members()))) tally.writeFailed = true;
    if (!tally.writeFailed && options.summary &&
        !out.Write(options.AnyJson() ? SummaryJson(collection) : SummaryTable(collection)))
        tally.writeFailed = true;
    if (report && !reportFailed) {
        try {
            report->Finish();
        } catch (const std::exception& e) {
            reportFailed = true;
            std::fputs(NoteLine(e.what()).c_str(), stderr);
        }
    }
    if (tally.writeFailed) {
        std::fprintf(stderr, "brellix-dump: cannot write the listing: %s\n", std::strerror(out.Error()));
        return kExitTrouble;
    }
    if (batch && !options.quiet) err.Write(SummaryLine(tally, options));
    if (reportFailed) return kExitTrouble;
    return ExitStatus(tally, options);
}

}  // namespace brellix::cli
