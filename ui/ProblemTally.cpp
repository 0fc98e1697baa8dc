#include "ui/ProblemTally.h"

#include "tiff/facts/read/HeaderDiagnosis.h"
#include "ui/FileFactsReader.h"

namespace brellix::ui {

ProblemTally TallyProblems(const FileFacts& facts) {
    ProblemTally tally;
    for (const auto& [ifd, counts] : facts.countsByDirectory)
        if (counts.Problems() > 0) tally.byDirectory[ifd] = counts.Problems();
    tally.total = facts.counts.Problems();
    for (const Finding& f : facts.findings) tally.listed += IsProblem(f);
    return tally;
}

QString ProblemCountText(const ProblemTally& tally) {
    const auto grouped = [](uint64_t n) { return QString::fromStdString(GroupedNumber(n)); };
    if (tally.total == 0) return QStringLiteral("No problems");
    const QString count = tally.total == 1 ? QStringLiteral("1 problem") : grouped(tally.total) + QStringLiteral(" problems");
    if (tally.listed >= tally.total) return count;
    return count + QStringLiteral(", ") + grouped(tally.listed) + QStringLiteral(" listed");
}

}  // namespace brellix::ui
