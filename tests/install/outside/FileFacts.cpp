// A program outside the project, built against the installed library alone:
// prints every entry, finding and byte range of a file as JSON Lines, for
// the test to compare with what brellix-dump writes of the same file.
// usage: file-facts FILE
#include <brellix/brellix.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace api = brellix::api;

namespace {

// Text as a JSON string: ASCII as it stands, every other byte as its Latin-1 character (UTF-8 when utf8).
std::string Json(std::string_view text, bool utf8 = false) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || (c >= 0x7F && !utf8)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

template <typename T>
std::string Optional(const std::optional<T>& value) {
    return value ? std::to_string(*value) : "null";
}

std::string Values(const api::ValueList& v) {
    if (v.kind() == api::ValueKind::None) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out += ", ";
        switch (v.kind()) {
            case api::ValueKind::Unsigned: out += std::to_string(v.unsignedAt(i)); break;
            case api::ValueKind::Signed: out += std::to_string(v.signedAt(i)); break;
            case api::ValueKind::Rational:
            case api::ValueKind::SignedRational: {
                const api::Rational r = v.rationalAt(i);
                out += "[" + std::to_string(r.numerator) + ", " + std::to_string(r.denominator) + "]";
                break;
            }
            case api::ValueKind::Real: {
                const double real = v.realAt(i);
                char text[40];
                if (std::isnan(real)) std::snprintf(text, sizeof text, "\"NaN\"");
                else if (std::isinf(real)) std::snprintf(text, sizeof text, real < 0 ? "\"-Infinity\"" : "\"Infinity\"");
                else std::snprintf(text, sizeof text, "%.17g", real);
                out += text;
                break;
            }
            case api::ValueKind::Text: out += Json(v.stringAt(i)); break;
            case api::ValueKind::None: break;
        }
    }
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: file-facts FILE\n");
        return 2;
    }
    try {
        const api::File file = api::File::open(argv[1]);
        std::printf("{\"format\": \"%s\", \"byteOrder\": %s, \"pageCount\": %zu, \"chainEnd\": \"%s\", \"library\": \"%s\"}\n",
                    api::name(file.format()), Json(file.byteOrder()).c_str(), file.pageCount(), api::name(file.chainEnd()),
                    api::version());
        for (const api::Directory& d : file.directories()) {
            for (const api::Entry& e : d.entries()) {
                const std::optional<std::string> text = e.text();
                std::printf("{\"kind\": \"%s\", \"offset\": %llu, \"number\": %llu, \"position\": %llu, \"tag\": %u, "
                            "\"name\": %s, \"type\": %u, \"typeName\": %s, \"count\": %llu, \"valuePosition\": %llu, "
                            "\"values\": %s, \"text\": %s}\n",
                            api::name(d.kind()), static_cast<unsigned long long>(d.offset()),
                            static_cast<unsigned long long>(e.number()), static_cast<unsigned long long>(e.position()),
                            e.tag(), e.name() ? Json(*e.name()).c_str() : "null", e.type(),
                            e.typeName() ? Json(*e.typeName()).c_str() : "null",
                            static_cast<unsigned long long>(e.count()), static_cast<unsigned long long>(e.valuePosition()),
                            Values(e.values()).c_str(), text ? Json(*text, true).c_str() : "null");
            }
        }
        for (const api::Finding& f : file.check().findings())
            std::printf("{\"code\": \"%s\", \"severity\": \"%s\", \"pos\": %llu, \"ifd\": %s, \"tag\": %s, \"rule\": %s, "
                        "\"message\": %s}\n",
                        std::string(f.code()).c_str(), api::name(f.severity()),
                        static_cast<unsigned long long>(f.position()), Optional(f.ifd()).c_str(),
                        Optional(f.tag()).c_str(), Json(f.rule(), true).c_str(), Json(f.message(), true).c_str());
        const api::ByteMap map = file.map();
        for (std::size_t i = 0; i < map.rangeCount(); ++i) {
            const api::ByteRange r = map.range(i);
            std::printf("{\"start\": %llu, \"end\": %llu, \"kind\": \"%s\", \"ifd\": %s, \"tag\": %s}\n",
                        static_cast<unsigned long long>(r.start()), static_cast<unsigned long long>(r.end()),
                        api::name(r.kind()), Optional(r.ifd()).c_str(), Optional(r.tag()).c_str());
        }
    } catch (const api::Error& e) {
        std::printf("{\"error\": {\"code\": \"%s\", \"message\": %s}}\n", api::name(e.code()), Json(e.what(), true).c_str());
        return 1;
    }
    return 0;
}
