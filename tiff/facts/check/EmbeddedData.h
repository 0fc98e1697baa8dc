#pragma once
// What the check asks of the formats a TIFF file embeds whole: is this ICC
// profile one a colour manager can use, is this XMP packet well-formed XML.
// The core reads neither format; a reader of each (Little CMS, expat) answers
// behind this class, and the check skips those rules without one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace brellix {

// What is wrong with embedded data, as its reader found it.
struct EmbeddedFault {
    enum class Kind : uint8_t {
        IccCut,          // the profile's header gives a size larger than the bytes the entry holds
        IccLong,         // the entry holds more bytes than the header's size
        IccUnreadable,   // the colour manager refuses the profile (signature, tag table)
        IccClass,        // a profile/device class no ICC version defines
        IccVersion,      // a major version other than 2 and 4
        XmpMalformed,    // the packet is not well-formed XML
        XmpRootOld,      // the root is rdf:RDF or x:xapmeta, without the x:xmpmeta of today's packets
        XmpRoot,         // the root is another element: the packet holds no XMP
    };
    Kind kind;
    uint64_t offset = 0;  // the byte at fault, counted from the data's first
    std::string reason;   // in words, without the data's name: "the profile's signature is 'xxxx', not 'acsp'"
};

class EmbeddedDataReader {
public:
    virtual ~EmbeddedDataReader() = default;
    // Why the bytes are not an ICC profile a colour manager can use; nothing when they are.
    virtual std::optional<EmbeddedFault> IccProfileFault(std::span<const uint8_t> profile) const = 0;
    // Why the bytes are not a well-formed XMP packet with an x:xmpmeta root; nothing when they are.
    virtual std::optional<EmbeddedFault> XmpPacketFault(std::span<const uint8_t> packet) const = 0;
};

}  // namespace brellix
