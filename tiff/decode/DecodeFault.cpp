#include "tiff/decode/DecodeFault.h"

#include <regex>

#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::decode {
namespace {

constexpr uint16_t kCompressionJpeg = 7;

bool Mentions(const std::vector<CodecMessage>& messages, const char* word) {
    for (const CodecMessage& m : messages)
        if (m.text.find(word) != std::string::npos || m.module.find(word) != std::string::npos) return true;
    return false;
}

// A number libtiff's text gives after `pattern`'s group: "short 53248 bytes".
std::optional<uint64_t> NumberIn(const std::vector<CodecMessage>& messages, const std::regex& pattern) {
    for (const CodecMessage& m : messages) {
        std::smatch match;
        if (std::regex_search(m.text, match, pattern)) return std::stoull(match[1].str());
    }
    return std::nullopt;
}

// Messages quoted in a finding; a fax strip can give one a line.
constexpr std::size_t kMessagesQuoted = 3;

// libtiff's own words, the errors first: "LZWDecode: Not enough data ...".
std::string CodecWords(const std::vector<CodecMessage>& messages) {
    std::vector<const CodecMessage*> order;
    for (const CodecMessage& m : messages)
        if (m.error) order.push_back(&m);
    for (const CodecMessage& m : messages)
        if (!m.error) order.push_back(&m);
    std::string words;
    for (std::size_t i = 0; i < order.size() && i < kMessagesQuoted; ++i) {
        const CodecMessage& m = *order[i];
        if (!words.empty()) words += "; ";
        if (!m.module.empty() && m.text.rfind(m.module, 0) != 0) words += m.module + ": ";
        words += m.text;
    }
    if (order.size() > kMessagesQuoted) words += "; and " + std::to_string(order.size() - kMessagesQuoted) + " more";
    return words;
}

std::string Given(uint64_t given, uint64_t needed) {
    return "ends after " + GroupedNumber(given) + " of the " + GroupedNumber(needed) + " bytes its rows need";
}

std::string AtByte(uint64_t read, const BlockFacts& block) {
    return "decoding stops at byte " + GroupedNumber(read) + " of its " + GroupedNumber(block.count);
}

std::optional<BlockFault> DeflateFault(const BlockFacts& block, const DeflateStop& stop) {
    switch (stop.end) {
        case DeflateEnd::EndedEarly:
            return BlockFault{"data-short", Severity::Error,
                              "the Deflate stream " + Given(stop.bytesGiven, block.needed) + " (it ends whole at byte " +
                                  GroupedNumber(stop.bytesRead) + " of " + GroupedNumber(block.count) + ")"};
        case DeflateEnd::Cut:
            return BlockFault{"data-short", Severity::Error,
                              "the Deflate stream is cut: the strip's " + GroupedNumber(stop.bytesRead) +
                                  " bytes give " + GroupedNumber(stop.bytesGiven) + " of the " +
                                  GroupedNumber(block.needed) + " bytes its rows need"};
        case DeflateEnd::Broken:
            return BlockFault{"data-decode-failed", Severity::Error,
                              "zlib: " + stop.reason + "; " + AtByte(stop.bytesRead, block) + ", after " +
                                  GroupedNumber(stop.bytesGiven) + " of the " + GroupedNumber(block.needed) +
                                  " bytes its rows need"};
        case DeflateEnd::Complete: break;
    }
    return std::nullopt;
}

}  // namespace

BlockFault DescribeFault(const BlockFacts& block, const std::vector<CodecMessage>& messages, bool failed,
                         const std::optional<DeflateStop>& deflate) {
    const Severity severity = failed ? Severity::Error : Severity::Warning;
    const std::string words = CodecWords(messages);
    const std::string libtiff = words.empty() ? std::string("libtiff gives no reason") : "libtiff: " + words;
    if (Mentions(messages, "Predictor"))
        return {"predictor-mismatch", severity, "its Predictor does not suit its samples (" + libtiff + ")"};
    if (block.compression == kCompressionJpeg && !block.hasJpegTables && failed && Mentions(messages, "table"))
        return {"jpeg-tables-missing", severity,
                "its JPEG data need tables that neither the strip nor a JPEGTables field gives (" + libtiff + ")"};
    if (deflate && failed) {
        if (auto fault = DeflateFault(block, *deflate)) {
            fault->what += " (" + libtiff + ")";
            return *fault;
        }
    }
    static const std::regex kShort(R"(short (\d+) bytes)");
    if (const auto missing = NumberIn(messages, kShort); missing && *missing <= block.needed)
        return {"data-short", severity, Given(block.needed - *missing, block.needed) + " (" + libtiff + ")"};
    if (Mentions(messages, "not terminated"))
        return {"data-short", severity, "its stream is cut: it ends without its end code (" + libtiff + ")"};
    static const std::regex kRow(R"(scanline (\d+))");
    if (Mentions(messages, "Not enough data") || Mentions(messages, "Premature end") ||
        Mentions(messages, "Premature EOF") || Mentions(messages, "Read error")) {
        std::string what = "its data end before its rows do";
        if (const auto row = NumberIn(messages, kRow); row && *row >= block.firstRow && block.rowBytes != 0) {
            const uint64_t rows = *row - block.firstRow;
            what = "its data end in its row " + GroupedNumber(rows) + ", after about " +
                   GroupedNumber(rows * block.rowBytes) + " of the " + GroupedNumber(block.needed) +
                   " bytes its rows need";
        }
        return {"data-short", severity, what + " (" + libtiff + ")"};
    }
    return {"data-decode-failed", severity, (failed ? "does not decode (" : "decodes with warnings (") + libtiff + ")"};
}

std::string BlockName(const BlockFacts& block) {
    std::string name = (block.tiled ? "tile " : "strip ") + std::to_string(block.index);
    if (block.count == 0) return name + " (no bytes)";
    return name + " (bytes " + GroupedNumber(block.offset) + "-" + GroupedNumber(block.offset + block.count - 1) + ")";
}

std::string CompressionName(uint16_t compression) {
    if (const TagDefinition* definition = FindTag(DirectoryKind::Page, tag::kCompression)) {
        const std::string_view name = ValueNameOf(*definition, compression);
        if (!name.empty()) return std::string(name);
    }
    return "compression " + std::to_string(compression);
}

}  // namespace brellix::decode
