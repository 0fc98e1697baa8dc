#include "tiff/embedded/EmbeddedReaders.h"

#include "tiff/embedded/EmbeddedFaults.h"

namespace brellix {
namespace {

class LibraryReader final : public EmbeddedDataReader {
public:
    std::optional<EmbeddedFault> IccProfileFault(std::span<const uint8_t> profile) const override {
        return IccProfileFaultOf(profile);
    }
    std::optional<EmbeddedFault> XmpPacketFault(std::span<const uint8_t> packet) const override {
        return XmpPacketFaultOf(packet);
    }
};

}  // namespace

const EmbeddedDataReader& LibraryEmbeddedReader() {
    static const LibraryReader reader;
    return reader;
}

}  // namespace brellix
