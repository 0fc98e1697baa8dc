// Runs the structure check on files and prints one line a finding:
//   check-tiff FILE...
//   FILE:POS: severity: message [code] (rule)
// Exit status: 0 when no file has an error or a warning, 1 when one has, 2
// when a file cannot be opened.
#include <cstdio>
#include <exception>

#include "tiff/facts/FileByteSource.h"
#include "tiff/facts/StructureCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check-tiff FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            brellix::FileByteSource file(argv[i]);
            for (const brellix::Finding& f : brellix::CheckFile(file)) {
                std::printf("%s:%llu: %s: %s [%s]", argv[i], static_cast<unsigned long long>(f.pos),
                            brellix::SeverityName(f.severity), f.message.c_str(), f.code.c_str());
                if (!f.rule.empty()) std::printf(" (%s)", f.rule.c_str());
                std::printf("\n");
                if (f.severity != brellix::Severity::Info && status == 0) status = 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "check-tiff: %s\n", e.what());
            status = 2;
        }
    }
    return status;
}
