#pragma once
// Printing the rows of the list as a ruled table over as many pages as they
// need, with a header line, a title and a credit line on every page.

#include <functional>
#include <string>

#include "report/ReportCanvas.h"
#include "report/ReportContent.h"
#include "report/ReportLayout.h"

namespace brellix::report {

inline constexpr const char* kReportFont = "Times New Roman";
inline constexpr const char* kReportTitle = "Tiff Header Report";
inline constexpr const char* kReportDocumentName = "Brellix Print";

// The credit line on every page.
std::string ReportCreditText();

// The header line of page p.
std::string HeaderLine(const std::string& fileName, const std::string& date, int page, int pageTotal);

// Runs the whole job on the device: job settings, metrics and layout (a
// ReportLayoutError is raised before the document begins), then the pages.
// Cells show their rows as the window does, shortened to fit their columns.
// An error after the document has begun abandons it and is raised again.
// `dateText` gives the current date in the user's short format.
void PrintTagReport(ReportDevice& device, const ReportContent& content, const std::function<std::string()>& dateText);

}  // namespace brellix::report
