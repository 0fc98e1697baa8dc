#pragma once
// brellix-dump --report: the collection's report, one self-contained HTML
// page (its style and script inside it, nothing fetched) that a curator
// opens and sends on. Each file is written into it as its turn comes, as a
// compact row of data the page's script draws: its totals, the charts of
// findings per code and of files per severity, a table per folder and a
// sortable, filterable table of the files with their findings. The page is
// written whole or not at all.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/FileJob.h"
#include "report/AtomicFile.h"

namespace brellix::cli {

class CollectionReport {
public:
    // Opens the report at `path` (refused, with ReportWriteError, where it cannot be written);
    // `command` is the run's command line as the page names it.
    CollectionReport(const std::string& path, const std::string& command);

    // A file of the run, in the run's order.
    void Add(const FileResult& result);
    // Writes the tables the rows refer to and the page's script, and puts the page in place.
    void Finish();

private:
    // The index of a text in one of the page's tables, adding it when new.
    uint32_t Intern(std::vector<std::string>& table, std::unordered_map<std::string, uint32_t>& index,
                    const std::string& text);
    void Flush(bool force);

    report::AtomicFileWriter writer_;
    std::string command_;
    std::string pending_;  // rows not yet written
    uint64_t rows_ = 0;
    std::vector<std::string> folders_, rules_, hints_;
    std::unordered_map<std::string, uint32_t> folderIndex_, ruleIndex_, hintIndex_;
};

}  // namespace brellix::cli
