#pragma once
// The two output forms of the lister, written page by page so that a long
// chain of large pages never has to be held whole.

#include <cstdio>
#include <string>

#include "cli/PageSnapshot.h"
#include "tiff/TiffDocument.h"

namespace brellix::cli {

// Collects output text and hands it to a file in large pieces.
class ChunkedOutput {
public:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    // With no file, the text is only collected.
    explicit ChunkedOutput(std::FILE* file) : file_(file) {}
    std::string& Text() { return text_; }
    // Writes out what is held once it is large; returns false on a write error.
    bool Checkpoint() { return text_.size() < kChunkSize || Flush(); }
    bool Flush();

private:
    std::FILE* file_;
    std::string text_;
};

// The single JSON object of --json: Begin, one Page per listed page, End.
class JsonListingWriter {
public:
    void Begin(std::string& out, const TiffDocument& document);
    // Writes out through `out` as it goes; false on a write error.
    bool Page(ChunkedOutput& out, const PageSnapshot& page);
    void End(std::string& out);

private:
    bool firstPage_ = true;
};

// The column-aligned table of a page under the column captions, then its status texts.
void WritePageTable(std::string& out, const PageSnapshot& page, bool firstPage);


}  // namespace brellix::cli
