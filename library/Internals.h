#pragma once
// What the public objects share behind their handles: the source and its
// lock, the one reading of a file, decoded values, findings and the map.
// Internal to the library.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "brellix/ByteMap.h"
#include "brellix/Check.h"
#include "brellix/File.h"
#include "brellix/Source.h"
#include "brellix/Values.h"
#include "tiff/facts/check/CheckOptions.h"
#include "tiff/facts/check/Policy.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/EntryValues.h"

namespace brellix::api::detail {

struct SourceData {
    std::shared_ptr<Reader> reader;  // the caller's, when the bytes are read through one
    std::shared_ptr<brellix::ByteSource> bytes;
    std::string name;
    // Reads of the bytes, one at a time: the sources cache what they read.
    std::mutex lock;

    bool Shrank() const;
};

struct FileData {
    std::shared_ptr<SourceData> source;
    // The directories; their byte ranges too once asked for, the one part
    // that changes after the file is opened (once, under source->lock).
    mutable brellix::FileStructure structure;
    mutable bool rangesRead = false;
    std::vector<uint32_t> pages;  // the directory of each page

    const brellix::TiffLayout& Layout() const { return structure.header.layout; }
    const brellix::DirectoryFacts& Facts(uint32_t directory) const { return structure.directories[directory]; }
    // The structure with its byte ranges, read when first asked for; under source->lock.
    const brellix::FileStructure& WithRanges() const;
};

struct ValueData {
    brellix::EntryValueList values;
};

struct OptionsData {
    OptionsData();

    brellix::CheckOptions core;  // ICC profiles and XMP read by Little CMS and expat; the policy's rules
    std::shared_ptr<const brellix::Policy> policy;  // what core.policy points to, shared by a copy
    bool decodeData = false;
};

struct CheckData {
    std::string file;
    std::vector<brellix::Finding> findings;
    std::vector<std::string> messages;  // each finding's message in UTF-8
    brellix::FindingCounts total;
    std::vector<brellix::Profile> meets;
};

// One range of the map: a claimed range of the structure, or unused bytes between them.
struct MapItem {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t range = kUnused;  // the claimed range's index in the structure
    static constexpr uint32_t kUnused = UINT32_MAX;
};

struct MapData {
    std::shared_ptr<const FileData> file;
    std::vector<MapItem> items;
};

// Makes the public objects and reaches their data: the one friend of them all.
struct Access {
    template <typename T, typename... Args>
    static T Make(Args&&... args) {
        return T(std::forward<Args>(args)...);
    }
    static const std::shared_ptr<SourceData>& Data(const Source& source) { return source.data_; }
    static const OptionsData& Data(const CheckOptions& options) { return *options.data_; }
};

// The file's facts over its source; throws Error for a file that gives none.
std::shared_ptr<FileData> ReadFile(const std::shared_ptr<SourceData>& source);

// Throws Error (changed) when the source gave fewer bytes than it held.
void RefuseShrunk(const SourceData& source, const char* what);

// The text as the JSON writes it: UTF-8, each byte outside a well-formed
// UTF-8 sequence as its Latin-1 character.
std::string Utf8Text(std::string_view text);

}  // namespace brellix::api::detail
