#pragma once
// The hand-over to the report writer, a program of its own that may be installed beside this one:
// where it is and which reports it offers come from the registry stand-in; the charts go to it in
// a chart file and the request as registry values, and it is started with "DoStart". No report
// writer ships with the program, so its submenu shows only when one is registered.
#include <string>
#include <vector>

namespace hy {

struct ChartRecord;

// Where a registered report writer keeps its folder (current user): key and value name.
inline constexpr const char* kReportWriterSystemKey = "Software\\Veltrane\\Quillon\\System";
inline constexpr const char* kReportWriterFolderValue = "InstallFolder";
// The start request's key (current user).
inline constexpr const char* kReportWriterStartKey = "Software\\Veltrane\\Quillon\\Start";
// The program file in that folder, and its report files.
inline constexpr const char* kReportWriterProgramName = "quillon";
inline constexpr const char* kReportWriterReportPattern = "*.qrp";

struct ReportEntry {
  std::string FileName;
  std::string DisplayText;  // caption, " [", the file name in lower case, "]"
  int ChartCount = 1;       // 2 for a two-chart ("Synastry") report
};
struct ReportWriterInfo {
  std::string Folder;   // with a trailing '/', empty when none is registered
  std::string Program;
  std::vector<ReportEntry> Reports;  // in menu order (sorted by their display text)
};
// Reads the registered report writer and its reports (the start-up does it once).
ReportWriterInfo& ReportWriter();
void ReadReportWriterInfo();

// The four numbers of a program file's version, kept beside it in "<program>.version"
// ("1.5.3.0"); false when there is none.
bool GetFileVersion(const std::string& program, int& major, int& minor, int& third, int& fourth);

// Hands the charts (one, or two for a two-chart report) for the report at menu position
// `position` (from 1) and returns the command to start: the program and "DoStart". After any
// failed step nothing is returned (empty program), so nothing is started.
struct ReportWriterCommand {
  std::string program;
  std::vector<std::string> arguments;
};
ReportWriterCommand StartReportWriter(int position, const std::vector<const ChartRecord*>& charts);

}  // namespace hy
