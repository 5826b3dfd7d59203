/*
 * Hands charts to separately installed programs by writing a chart file and returning a command
 * for the caller to run; nothing is started here. ReadReportWriterInfo and FindSiblingProgramPaths
 * fill shared static records, and the Start functions only read those records, so the lookups have
 * to run first. A Start function returns an empty command as soon as one of its steps fails. Where
 * the request goes through the registry, "Done" is set to "0" last, after the chart file has been
 * closed.
 */
#include "halcyra/userfiles/report_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/file_io.h"
#include "platform/registry.h"

namespace hy {

ReportWriterInfo& ReportWriter() {
  static ReportWriterInfo info;
  return info;
}

void ReadReportWriterInfo() {
  ReportWriterInfo& info = ReportWriter();
  // Starting from a default record means a repeated call drops the earlier folder and reports,
  // even when it then returns early.
  info = ReportWriterInfo();
  const std::string folder = RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterSystemKey, kReportWriterFolderValue);
  // Without a registered folder there are no reports (never the current folder's files).
  if (folder.empty() || !FolderExists(folder)) return;
  info.Folder = JoinFolderPath(folder, "/");
  info.Program = info.Folder + kReportWriterProgramName;
  const QStringList files =
      QDir(QString::fromStdString(info.Folder)).entryList({kReportWriterReportPattern}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const std::string path = info.Folder + name.toStdString();
    ReportEntry e;
    e.FileName = name.toStdString();
    std::string caption = ReadIniStringFile("Report", "SelectCaption", "", path);
    // A report without a SelectCaption uses its Caption, and one with neither uses "-", so
    // Natal.qrp would show as "- [natal.qrp]".
    if (caption.empty()) caption = ReadIniStringFile("Report", "Caption", "-", path);
    e.DisplayText = caption + " [" + name.toLower().toStdString() + "]";
    if (ReadIniNumber("Report", "Synastry", 0, path) == 1) e.ChartCount = 2;
    info.Reports.push_back(e);
  }
  // Texts are compared byte by byte, so capitals sort before small letters. Equal texts, as from
  // two files whose names differ only in case, keep the order of the listing.
  std::stable_sort(info.Reports.begin(), info.Reports.end(),
                   [](const ReportEntry& a, const ReportEntry& b) { return a.DisplayText < b.DisplayText; });
}

bool GetFileVersion(const std::string& program, int& major, int& minor, int& third, int& fourth) {
  major = minor = third = fourth = 0;
  const auto text = ReadWholeFile(program + ".version");
  if (!text) return false;
  const QStringList parts = QString::fromStdString(*text).trimmed().split('.');
  if (parts.isEmpty() || parts[0].isEmpty()) return false;
  int* fields[] = {&major, &minor, &third, &fourth};
  // Parts that are absent keep the 0 set above, and a part that is not a number becomes 0: "1.5"
  // gives 1, 5, 0, 0. A fifth part is ignored.
  for (int i = 0; i < 4 && i < parts.size(); ++i) *fields[i] = parts[i].toInt();
  return true;
}

ReportWriterCommand StartReportWriter(int position, const std::vector<const ChartRecord*>& charts) {
  const ReportWriterInfo& info = ReportWriter();
  if (position < 1 || position > static_cast<int>(info.Reports.size())) return {};
  const ReportEntry& report = info.Reports[static_cast<std::size_t>(position - 1)];
  // The count must match exactly, and null charts are refused next, before the registry or the
  // chart file is touched.
  if (static_cast<int>(charts.size()) != report.ChartCount) return {};
  for (const ChartRecord* chart : charts) {
    if (!chart) return {};
  }
  const Registry64& registry = RegistryReader();
  if (!registry.SetRegVal(kHiveCurrentUser, kReportWriterStartKey, "Report", report.FileName)) return {};
  const std::string chart_file = info.Folder + "Start.cht";
  QFile::remove(QString::fromStdString(chart_file));
  // The report writer reads the version-5 chart format.
  if (!CreateChartFile(chart_file, ChartFileFormat::kV5, "HY5 Charts")) return {};
  int count = 0;
  int handle = OpenChartFile(chart_file, count);
  if (handle == 0) return {};
  bool written = true;
  // Writing stops at the first failed record, but the result is tested only after the file is
  // closed, so a failure does not leave the handle open.
  for (std::size_t k = 0; k < charts.size() && written; ++k) {
    written = WriteChartRecord(ChartFileFormat::kV5, handle, static_cast<int>(k) + 1, *charts[k]);
  }
  CloseChartFile(ChartFileFormat::kV5, handle);
  if (!written) return {};
  for (std::size_t k = 0; k < charts.size(); ++k) {
    // The first chart's values carry no number: two charts give ChartFile and ChartIndex "1", then
    // ChartFile2 and ChartIndex2 "2", both naming the same Start.cht.
    const std::string suffix = k == 0 ? "" : std::to_string(k + 1);
    if (!registry.SetRegVal(kHiveCurrentUser, kReportWriterStartKey, "ChartFile" + suffix, chart_file) ||
        !registry.SetRegVal(kHiveCurrentUser, kReportWriterStartKey, "ChartIndex" + suffix, std::to_string(k + 1))) {
      return {};
    }
  }
  if (!registry.SetRegVal(kHiveCurrentUser, kReportWriterStartKey, "Done", "0")) return {};
  return {info.Program, {"DoStart"}};
}

namespace {

// A chart file of the version-5 format holding `chart` as record 1, written afresh.
bool WriteSingleChartFile(const std::string& path, const ChartRecord& chart) {
  QFile::remove(QString::fromStdString(path));
  if (!CreateChartFile(path, ChartFileFormat::kV5, "HY5 Charts")) return false;
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle == 0) return false;
  const bool written = WriteChartRecord(ChartFileFormat::kV5, handle, 1, chart);
  CloseChartFile(ChartFileFormat::kV5, handle);
  return written;
}

}  // namespace

SiblingPrograms& SiblingProgramPaths() {
  static SiblingPrograms programs;
  return programs;
}

void FindSiblingProgramPaths() {
  SiblingPrograms& p = SiblingProgramPaths();
  const std::string folder = RegistryReader().GetRegVal(kHiveCurrentUser, kOutsideProgramKey, "Path");
  p.OutsideChartProgram = folder.empty() ? std::string() : JoinFolderPath(folder, "/") + kOutsideProgramName;
  // The names are appended directly, so DistributorFolder must end with '/' and be set before this
  // call.
  p.DistributorCharts = p.DistributorFolder + "charts";
  p.DistributorReports = p.DistributorFolder + "reports";
  for (std::string* path : {&p.OutsideChartProgram, &p.DistributorCharts, &p.DistributorReports}) {
    // An empty path is how the Start functions recognise a program that is not installed.
    if (!path->empty() && !FileExists(*path)) path->clear();
  }
}

ReportWriterCommand StartOutsideChartProgram(const ChartRecord& chart) {
  const std::string program = SiblingProgramPaths().OutsideChartProgram;
  if (program.empty()) return {};
  const std::string chart_file = QFileInfo(QString::fromStdString(program)).absolutePath().toStdString() + "/Start.cht";
  if (!WriteSingleChartFile(chart_file, chart)) return {};
  const Registry64& registry = RegistryReader();
  if (!registry.SetRegVal(kHiveCurrentUser, kOutsideProgramStartKey, "ChartFile", chart_file) ||
      !registry.SetRegVal(kHiveCurrentUser, kOutsideProgramStartKey, "ChartIndex", "1") ||
      !registry.SetRegVal(kHiveCurrentUser, kOutsideProgramStartKey, "Done", "0")) {
    return {};
  }
  return {program, {"DoStart"}};
}

ReportWriterCommand StartDistributorProgram(bool reports, const ChartRecord& chart) {
  const SiblingPrograms& p = SiblingProgramPaths();
  const std::string program = reports ? p.DistributorReports : p.DistributorCharts;
  if (program.empty()) return {};
  // The suffix goes on the program's full path, so the two programs get separate files, such as
  // charts-start.cht and reports-start.cht. File and record number travel as arguments, so no
  // registry values are needed.
  const std::string chart_file = program + "-start.cht";
  if (!WriteSingleChartFile(chart_file, chart)) return {};
  return {program, {chart_file, "1"}};
}

}  // namespace hy
