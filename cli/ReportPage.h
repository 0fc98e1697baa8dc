#pragma once
// The collection report's page (cli/report/CollectionReport.html, built into
// the program): its markup, style and script, with the marks @FILES@ and
// @TABLES@ where the run's data goes.

#include <string_view>

namespace brellix::cli {

std::string_view ReportPage();

}  // namespace brellix::cli
