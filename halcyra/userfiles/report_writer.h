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

// The outside chart programs of other firms that the View menu offers when they are installed:
// one registered in the registry stand-in (its folder under "Path"), two at fixed places of the
// distributor's folder. Each path is empty when its program is not there.
inline constexpr const char* kOutsideProgramKey = "Software\\Outside Chart Program";
inline constexpr const char* kOutsideProgramStartKey = "Software\\Outside Chart Program\\Start";
inline constexpr const char* kOutsideProgramName = "chartprogram";
struct SiblingPrograms {
  std::string OutsideChartProgram;
  std::string DistributorCharts;
  std::string DistributorReports;
  // Where the distributor's programs are looked for (tests move it).
  std::string DistributorFolder = "/opt/distributor/";
};
SiblingPrograms& SiblingProgramPaths();
// Sets the three paths (the start-up does it once); the main window shows an entry per path set.
void FindSiblingProgramPaths();

// The hand-over to the outside chart program: the chart as record 1 of "Start.cht" in its folder,
// the start request under its key, and the command (the program and "DoStart"). Empty when a
// step failed: nothing is to be started then.
ReportWriterCommand StartOutsideChartProgram(const ChartRecord& chart);
// The hand-over to a distributor program (`reports`: the report program): the chart as record 1 of
// its own chart file beside it, and the command (the program, the file and "1").
ReportWriterCommand StartDistributorProgram(bool reports, const ChartRecord& chart);

}  // namespace hy
