// The report files: their names, their listing oldest first, the cap on how
// many are kept, and the JSON of each part (docs/crash-reports.md).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crash/CrashReport.h"
#include "engine/json/Json.h"

namespace engine::crash::detail {

// Threads of the client itself: what they log is never reported.
void MarkClientThread();
bool IsClientThread();

// "<unix ms>-<process>-<sequence>.json": sorting by name is sorting by age.
std::string ReportFileName(std::chrono::system_clock::time_point time, long sequence);
std::vector<std::filesystem::path> ListReports(const std::filesystem::path& folder);
// Deletes the oldest until at most `keep` are left.
void PruneReports(const std::filesystem::path& folder, int keep);

std::string Iso8601(std::chrono::system_clock::time_point time);
void AppendIso8601(std::string& out, std::chrono::system_clock::time_point time);
// Appends `text` as a JSON string literal (quotes included). Bytes that are
// not valid UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
// Appends the breadcrumb as the report file holds it, written by hand because
// it is made on the caller's thread for every breadcrumb.
void AppendBreadcrumbText(std::string& out, const Breadcrumb& breadcrumb);
Json BreadcrumbJson(const Breadcrumb& breadcrumb);
Json ErrorJson(const ReportError& error);

}  // namespace engine::crash::detail
