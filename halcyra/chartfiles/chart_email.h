#pragma once
// Charts sent out of the program: by e-mail (as an attached chart or text file and/or as text in
// the message), and the backup and restore of chart files.
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/open_chart_files.h"

namespace hy {

struct EmailOptionsRecord {
  bool Attach = true;           // "EmailAs0"
  bool Text = false;            // "EmailAs1"
  bool Comments[2] = {false, false};
  bool Events[2] = {false, false};
  int FileVer = -1;             // 3 current chart file, 2 the version-5 format, -1 a text file
  bool Prompt = true;
};
EmailOptionsRecord& EmailOptions();
// Section "Email" of the main settings file.
void ReadEmailSettings();
void WriteEmailSettings();

constexpr std::size_t kEmailTextLimit = 64000;

// What one sending made: the subject, the message text and the attachment files.
struct ChartEmail {
  std::string Subject;
  std::string Body;
  std::vector<std::string> Attachments;
  int Charts = 0;
};
// Builds the message and its files for the charts `records` of `path` (positions of the list, in
// list order). False when the chart file or an attachment cannot be made.
bool BuildChartEmail(const std::string& path, const std::vector<int>& records, const EmailOptionsRecord& options,
                     ChartEmail& mail);
// The same for charts in hand (the main window's calculated charts), in the order given.
bool BuildChartEmailFromCharts(const std::vector<ChartListEntry>& charts, const EmailOptionsRecord& options,
                               ChartEmail& mail);
// Builds the message and hands it to the mail service.
bool EmailChartsFromFile(const std::string& path, const std::vector<int>& records, const EmailOptionsRecord& options);
bool EmailCharts(const std::vector<ChartListEntry>& charts, const EmailOptionsRecord& options);
// Hands a message to the desktop's mail program (xdg-email's arguments); when none takes it, the
// user is told where the files to attach (each "--attach" argument's) were written.
void HandToMailProgram(const std::vector<std::string>& arguments);
// The chart's text of a message or text file (details, rating, source), its events and comments.
std::string ChartEmailText(const ChartRecord& record);
std::string ChartEventsText(const EventList& events);

// What a backup copies: the whole user-files folder, or (charts only) the user-files folder's
// Charts subfolder, whichever folder charts were last opened from.
std::string BackupSourceFolder(bool charts_only);
// Copies the user's files, subfolders and all (or, charts only, the "*ch?" files of the Charts
// folder) into `target`; false when any file could not be copied. Restores the chart files of
// `source` into the current chart folder, asking before each overwrite.
bool BackupChartFiles(bool charts_only, const std::string& target, int& copied);
int RestoreChartFiles(const std::string& source);

// Sends mail with the user's mail program (xdg-email); installed as the program's mail service.
void SendMailWithMailProgram(const std::string& subject, const std::string& body, const std::string& attachments,
                             const std::string& recipients);

}  // namespace hy
