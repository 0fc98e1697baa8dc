// An XMP packet as expat reads it: well-formed XML whose root element is
// x:xmpmeta (namespace "adobe:ns:meta/"), around the rdf:RDF that holds the
// properties. NUL bytes after the packet, which some writers add, are not
// part of it.
#include <expat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tiff/embedded/EmbeddedFaults.h"

namespace brellix {
namespace {

// expat joins an element's namespace and local name with this character.
constexpr char kNamespaceSeparator = '\x01';
constexpr std::string_view kXmpNamespace = "adobe:ns:meta/";
constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

struct Root {
    XML_Parser parser = nullptr;
    std::string name;  // namespace, separator, local name; empty until the root begins
    uint64_t offset = 0;
};

void OnStart(void* data, const XML_Char* name, const XML_Char**) {
    auto* root = static_cast<Root*>(data);
    if (!root->name.empty()) return;
    root->name = name;
    const XML_Index index = XML_GetCurrentByteIndex(root->parser);
    root->offset = index < 0 ? 0 : static_cast<uint64_t>(index);
}

// "rdf:RDF" from "http://www.w3.org/1999/02/22-rdf-syntax-ns#\x01RDF"; the namespace in braces when unknown.
std::string Shown(const std::string& name) {
    const auto split = name.find(kNamespaceSeparator);
    if (split == std::string::npos) return name;
    const std::string space = name.substr(0, split), local = name.substr(split + 1);
    if (space == kXmpNamespace) return "x:" + local;
    if (space == kRdfNamespace) return "rdf:" + local;
    return "{" + space + "}" + local;
}

}  // namespace

std::optional<EmbeddedFault> XmpPacketFaultOf(std::span<const uint8_t> bytes) {
    using Kind = EmbeddedFault::Kind;
    std::size_t size = bytes.size();
    while (size > 0 && bytes[size - 1] == 0) --size;
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, kNamespaceSeparator));
    if (!parser) return std::nullopt;  // no memory for a parser: nothing can be said of the packet
    Root root;
    root.parser = parser.get();
    XML_SetUserData(parser.get(), &root);
    XML_SetStartElementHandler(parser.get(), OnStart);
    // Fed in pieces, so that a packet of any size stays within int's range.
    constexpr std::size_t kPiece = 1u << 20;
    bool parsed = true;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kPiece, size - at);
        parsed = XML_Parse(parser.get(), reinterpret_cast<const char*>(bytes.data()) + at, static_cast<int>(n),
                           at + n == size) == XML_STATUS_OK;
        at += n;
    } while (parsed && at < size);
    if (!parsed) {
        const XML_Error code = XML_GetErrorCode(parser.get());
        const XML_Index index = XML_GetCurrentByteIndex(parser.get());
        return EmbeddedFault{Kind::XmpMalformed, index < 0 ? 0 : static_cast<uint64_t>(index),
                             "is not well-formed XML: " + std::string(XML_ErrorString(code)) + " at line " +
                                 std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                                 std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + " (expat)"};
    }
    const std::string xmpmeta = std::string(kXmpNamespace) + kNamespaceSeparator + "xmpmeta";
    if (root.name == xmpmeta) return std::nullopt;
    const bool older = root.name == std::string(kXmpNamespace) + kNamespaceSeparator + "xapmeta" ||
                       root.name == std::string(kRdfNamespace) + kNamespaceSeparator + "RDF";
    return EmbeddedFault{older ? Kind::XmpRootOld : Kind::XmpRoot, root.offset,
                         "has the root element " + Shown(root.name) +
                             (older ? ", as older writers wrote it, not x:xmpmeta" : ", not x:xmpmeta: it holds no XMP")};
}

}  // namespace brellix
