#include "cli/PdfHelper.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace brellix::cli {

void RunPdfWriter(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::filesystem::path dir = self.parent_path();
    // Beside the lister in a build folder; in libexec once installed.
    for (const std::filesystem::path& candidate :
         {dir / kPdfWriterName, dir.parent_path() / "libexec" / "brellix" / kPdfWriterName}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            argv[0] = const_cast<char*>(candidate.c_str());
            ::execv(candidate.c_str(), argv);
        }
    }
}

}  // namespace brellix::cli
