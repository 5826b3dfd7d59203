/*
 * Builds e-mails from charts, hands messages to the desktop's mail program, and copies chart files
 * to and from a backup folder. EmailChartsFromFile reads the chosen records from a file, while
 * EmailCharts is given its charts; both pass through BuildChartEmailFromCharts, which fills a
 * ChartEmail, and SendBuiltMail, which sends nothing when the build failed.
 * SendMailWithMailProgram turns a message into arguments for HandToMailProgram, which starts
 * xdg-email and reports a failure later. The options sit in one shared record; in its Comments and
 * Events pairs, index 0 governs the attachment and index 1 the message text.
 */
#include "halcyra/chartfiles/chart_email.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/desktop_opener.h"

namespace hy {
namespace {

constexpr const char* kSection = "Email";
constexpr const char* kProduct = "Halcyra";

// A missing key gives the default, passed in the stored form of -1 or 0; any number but 0 reads as
// on.
bool Flag(const std::string& key, bool def) { return ReadIniNumber(kSection, key, def ? -1.0 : 0.0) != 0.0; }
void PutFlag(const std::string& key, bool on) { WriteIniString(kSection, key, on ? "-1" : "0"); }

std::string AttachmentBaseName() {
  const DateTimeRecord now = GetNowDateTime();
  // Counts the seconds of the year with every month taken as 31 days, times 1 to 5 by year. For 1
  // January 2024 at 00:00:10 that is 5 * (86400 + 10) = 432050, giving "C697B2". Two mails in the
  // same second get the same name, so the builder removes an existing file first.
  const long long value = static_cast<long long>((now.Year % 5) + 1) *
                          ((((now.Month - 1) * 31 + now.Day) * 86400LL) + (now.Hour * 60 + now.Minute) * 60 + now.Second);
  char buf[32];
  std::snprintf(buf, sizeof buf, "C%llX", value);
  return buf;
}

}  // namespace

EmailOptionsRecord& EmailOptions() {
  // Created at the first call; every caller then gets the same record, so a change through the
  // reference is seen by all.
  static EmailOptionsRecord options;
  return options;
}

void ReadEmailSettings() {
  EmailOptionsRecord& o = EmailOptions();
  o.Attach = Flag("EmailAs0", true);
  o.Text = Flag("EmailAs1", false);
  for (int i = 0; i < 2; ++i) {
    o.Comments[i] = Flag("Comments" + std::to_string(i), false);
    o.Events[i] = Flag("Events" + std::to_string(i), false);
  }
  const int v = static_cast<int>(ReadIniNumber(kSection, "FileVer2", -1.0));
  // -1 stands for a plain text attachment and 0 to 3 for a chart file version. A stored number
  // outside that range, such as 7, falls back to -1.
  o.FileVer = (v < -1 || v > 3) ? -1 : v;
  o.Prompt = Flag("PromptEachTime2", true);
}

void WriteEmailSettings() {
  const EmailOptionsRecord& o = EmailOptions();
  PutFlag("EmailAs0", o.Attach);
  PutFlag("EmailAs1", o.Text);
  for (int i = 0; i < 2; ++i) {
    PutFlag("Comments" + std::to_string(i), o.Comments[i]);
    PutFlag("Events" + std::to_string(i), o.Events[i]);
  }
  WriteIniNumber(kSection, "FileVer2", o.FileVer);
  PutFlag("PromptEachTime2", o.Prompt);
}

std::string ChartEmailText(const ChartRecord& r) {
  const ChartDetails& d = r.Details;
  // Starts with a line break but ends without one: the callers add events, comments and the
  // closing break. A blank country is left out together with its comma.
  std::string text = "\r\n" + ChartNameOrDefault(r) + " - " + ChartTypeText(r) + ", " +
                     DateText(d.Moment, d.CalendarFlag) + ", " + TimeText(d.Moment) + ", " + ZoneText(d.Zone) + ", " +
                     TrimBlanks(d.Place) + (TrimBlanks(d.Country).empty() ? "" : ", " + TrimBlanks(d.Country)) + ", " +
                     FormatLatitude(d.Latitude) + ", " + FormatLongitude(d.Longitude);
  if (!TrimBlanks(r.Rating).empty()) text += "\r\nRating: " + TrimBlanks(r.Rating);
  if (!TrimBlanks(r.Source).empty()) text += "\r\nSource: " + TrimBlanks(r.Source);
  return text;
}

std::string ChartEventsText(const EventList& events) {
  // An empty list still gives this heading, so callers test for events before using the text.
  std::string text = "Events: ";
  for (std::size_t k = 0; k < events.size(); ++k) {
    const ChartDetails& e = events[k].Details;
    std::string place = TrimBlanks(TrimBlanks(e.Place) + ", " + TrimBlanks(e.Country));
    text += "\r\n" + std::to_string(k + 1) + ". " + TrimBlanks(e.Name) + " - " + DateText(e.Moment, e.CalendarFlag) +
            ", " + TimeText(e.Moment) + ", " + ZoneText(e.Zone) + ", " + place + ", " + FormatLatitude(e.Latitude) +
            ", " + FormatLongitude(e.Longitude);
  }
  return text;
}

bool BuildChartEmail(const std::string& path, const std::vector<int>& records, const EmailOptionsRecord& o,
                     ChartEmail& mail) {
  int count = 0;
  int src = OpenChartFile(path, count);
  // Nothing is open at this point, so there is nothing to close.
  if (src < 1) return false;
  // Taken once after the open, and used for every read and for the close below.
  const int format = CurrentFileFormat();
  std::vector<ChartListEntry> charts;
  // Only the records of the list are walked: a list may show fewer charts than the file holds.
  for (int record : records) {
    // Record numbers start at 1: with 5 charts in the file, 0 and 6 are passed over.
    if (record < 1 || record > count) continue;
    ChartListEntry c;
    // An unreadable record is left out and the mail goes on with the others; the result does not
    // show it.
    if (!ReadChartRecord(format, src, record, c.Record)) continue;
    ReadChartEvents(format, src, record, c.Events);
    // The current format keeps comments in the chart file itself, found by the chart's own record
    // number. The other formats keep them in a ".chm" file of the same base name, where
    // CommentRecord is the number to look up.
    if (c.Record.CommentRecord > 0) {
      c.Comments = format == ChartFileFormat::kCurrent
                       ? ReadChartComments(format, path, record)
                       : ReadChartComments(format, PathWithoutExtension(path) + ".chm", c.Record.CommentRecord);
      // Trimmed so that a comment of blanks alone counts as empty in the builder.
      c.Comments = TrimBlanks(TrimNull(c.Comments));
    }
    charts.push_back(std::move(c));
  }
  // Closed before building, which may open a chart file of its own.
  CloseChartFile(format, src);
  return BuildChartEmailFromCharts(charts, o, mail);
}

bool BuildChartEmailFromCharts(const std::vector<ChartListEntry>& charts, const EmailOptionsRecord& o,
                               ChartEmail& mail) {
  // Drops whatever the caller's record held, so a reused one carries no old attachments.
  mail = ChartEmail{};
  // At most one of these two is true, so a mail carries either a chart file or a text file. Both
  // are false when Attach is off; the message text is chosen separately.
  const bool attach_chart = o.Attach && o.FileVer != -1;
  const bool attach_text = o.Attach && o.FileVer == -1;
  const bool in_message = o.Text;
  mail.Subject = std::string(kProduct) + " Charts";
  std::string& body = mail.Body;
  body = "\r\nCharts from " + std::string(kProduct) + " v9\r\n";
  if (attach_chart) {
    body += "\r\n\r\n";
    body += o.FileVer == 3 ? "If you have Halcyra v9 installed, then activate the attached chart file (*.HYcht) to open "
                             "the charts in Halcyra."
                           : "If you have Halcyra v5 or higher installed, then activate the attached chart file (*.cht) "
                             "to open the charts in Halcyra.";
    if (in_message) body += " A list of chart details included in this file follows:";
  } else if (attach_text && in_message) {
    body += " A list of chart details included in this file follows:";
  }
  body += "\r\n\r\n";

  const std::string temp = FolderPath(kFolderTemporary);
  // The folder must exist before a file is created in it. File names are appended directly, so its
  // path has to end in a slash.
  MakeFolderPath(temp);

  std::string text_file_body;
  // Copied before any chart is added, so the text file gets the same opening lines as the message
  // but its own list, which the message limit does not cut.
  if (attach_text) text_file_body = body + "\r\n";
  std::string chart_file;
  int out = 0;
  int out_format = o.FileVer;
  if (attach_chart) {
    chart_file = temp + AttachmentBaseName() + (o.FileVer == 3 ? ".HYcht" : ".cht");
    QFile::remove(QString::fromStdString(chart_file));
    if (!CreateChartFile(chart_file, o.FileVer, kProduct)) return false;
    // A ".chm" left under this name would otherwise pass the existence test at the end and be
    // attached with comments of other charts.
    QFile::remove(QString::fromStdString(PathWithoutExtension(chart_file) + ".chm"));
    int ignored = 0;
    out = OpenChartFile(chart_file, ignored);
    if (out < 1) return false;
    // From here on the format of the opened file decides how records are written, not the option.
    out_format = CurrentFileFormat();
  }
  bool ok = true;
  bool message_full = false;
  int n = 0;
  for (const ChartListEntry& chart : charts) {
    // A copy, because CommentRecord is changed below and the caller's chart must stay as it is.
    ChartRecord r = chart.Record;
    const EventList& events = chart.Events;
    const std::string& comment = chart.Comments;
    ++n;
    const std::string chart_text = ChartEmailText(r);
    // Built when either place wants events; each use below then tests its own index.
    const std::string events_text = (o.Events[0] || o.Events[1]) ? ChartEventsText(events) : std::string();
    const std::string comments_text = comment.empty() ? std::string() : "Comments: " + comment;
    if (in_message && !message_full) {
      // Tested before a chart is added, so the body may run over the limit by one chart's text.
      // The current chart is already counted in n: when the fourth finds the body too long, the
      // message says 3.
      if (body.size() > kEmailTextLimit) {
        ShowMessage("The limit of " + std::to_string(kEmailTextLimit) + " bytes has been reached. Only the first " +
                        std::to_string(n - 1) + " chart were included.\r\n\r\nTo overcome this limit, send the charts "
                                                "as an attached file instead.",
                    kMbIconExclamation, kProduct);
        // Keeps the message box from coming up again for each remaining chart.
        message_full = true;
      } else {
        body += chart_text;
        if (!events.empty() && o.Events[1]) body += "\r\n" + events_text;
        if (!comments_text.empty() && o.Comments[1]) body += "\r\n" + comments_text;
        body += "\r\n";
      }
    }
    if (attach_text) {
      text_file_body += chart_text + "\r\n";
      if (!events.empty() && o.Events[0]) text_file_body += events_text + "\r\n";
      if (!comments_text.empty() && o.Comments[0]) text_file_body += comments_text + "\r\n";
    }
    if (attach_chart) {
      // Records are numbered 1, 2, 3 in the order of the list, whatever numbers they had in their
      // source.
      const int m = n;
      // The old number points into the comments of the source file and would mean nothing in the
      // new one.
      r.CommentRecord = 0;
      if (!comment.empty() && o.Comments[0] && out_format != ChartFileFormat::kZarvex) {
        if (out_format == ChartFileFormat::kCurrent) {
          // The write stands to the left of "&& ok", so it runs even after an earlier failure: one
          // bad record makes the result false but does not stop the others.
          ok = WriteChartRecord(out_format, out, m, r) && ok;
          // In the current format the comment is tied to the record number, so the record goes
          // first and its own number serves as the link.
          std::int32_t link = m;
          ok = WriteChartComments(out_format, chart_file, link, comment) && ok;
        } else {
          // Here the order is reversed: writing the comment yields its number in link, which the
          // record must hold before it is written.
          std::int32_t link = 0;
          ok = WriteChartComments(out_format, PathWithoutExtension(chart_file) + ".chm", link, comment) && ok;
          r.CommentRecord = link;
          ok = WriteChartRecord(out_format, out, m, r) && ok;
        }
      } else {
        ok = WriteChartRecord(out_format, out, m, r) && ok;
      }
      if (out_format == ChartFileFormat::kCurrent) {
        // Without the events option an empty list is written in place of the chart's events.
        WriteChartEvents(out_format, out, m, o.Events[0] ? events : EventList{});
      }
    }
    // With the message full and no attachment to fill, the remaining charts have nowhere to go.
    // Otherwise the loop runs on for the attachment.
    if (message_full && !attach_chart && !attach_text) break;
  }
  if (attach_chart) CloseChartFile(out_format, out);
  mail.Charts = n;
  if (attach_chart) {
    mail.Attachments.push_back(chart_file);
    // Added without knowing whether any comment was written; the existence test below drops it if
    // not.
    if (out_format != ChartFileFormat::kCurrent) mail.Attachments.push_back(PathWithoutExtension(chart_file) + ".chm");
  }
  if (attach_text) {
    const std::string text_file = temp + "Charts.txt";
    if (!WriteTextFile(text_file, text_file_body)) return false;
    mail.Attachments.push_back(text_file);
  }
  // Files that do not exist are not attached.
  std::vector<std::string> existing;
  for (const auto& f : mail.Attachments) {
    if (QFileInfo::exists(QString::fromStdString(f))) existing.push_back(f);
  }
  mail.Attachments = existing;
  // False after a failed record or comment write even though the mail is filled in, so
  // SendBuiltMail does not send an incomplete chart file.
  return ok;
}

namespace {
bool SendBuiltMail(bool built, const ChartEmail& mail) {
  if (!built) {
    ShowMessage("The charts could not be prepared for sending.", kMbIconExclamation, kProduct);
    return false;
  }
  std::vector<std::string> items = mail.Attachments;
  // SendFilesByMail is given at least one item, also for a mail without attachments.
  if (items.empty()) items.push_back("");
  SendFilesByMail(mail.Subject, mail.Body, items);
  // Says that the mail was passed on, not that it was sent.
  return true;
}
}  // namespace

bool EmailChartsFromFile(const std::string& path, const std::vector<int>& records, const EmailOptionsRecord& options) {
  ChartEmail mail;
  const bool built = BuildChartEmail(path, records, options, mail);
  return SendBuiltMail(built, mail);
}

bool EmailCharts(const std::vector<ChartListEntry>& charts, const EmailOptionsRecord& options) {
  ChartEmail mail;
  const bool built = BuildChartEmailFromCharts(charts, options, mail);
  return SendBuiltMail(built, mail);
}

std::string BackupSourceFolder(bool charts_only) {
  const std::string& user_files = FolderPath(kFolderUserFiles);
  return charts_only ? JoinFolderPath(user_files + FolderTable().user_subfolder_names[0], "/") : user_files;
}

bool BackupChartFiles(bool charts_only, const std::string& target, int& copied) {
  // Set before the first return, so a failed start reports 0 copies.
  copied = 0;
  const QDir source(QString::fromStdString(BackupSourceFolder(charts_only)));
  const QDir to(QString::fromStdString(target));
  if (!QDir().mkpath(to.absolutePath())) return false;
  // Every user file lies in a subfolder, so the full backup takes the whole tree; a target inside
  // the source is left out, or the backup would copy itself.
  const QString inside_target = QDir::cleanPath(to.absolutePath()) + "/";
  // Name filters match without regard to case, as the system's pattern did.
  QDirIterator it(source.absolutePath(), charts_only ? QStringList{"*ch?"} : QStringList{},
                  QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  charts_only ? QDirIterator::NoIteratorFlags : QDirIterator::Subdirectories);
  bool ok = true;
  while (it.hasNext()) {
    const QFileInfo f(it.next());
    if ((QDir::cleanPath(f.absoluteFilePath()) + "/").startsWith(inside_target)) continue;
    // The path below the source is repeated below the target, so equal names in different
    // subfolders do not collide.
    const QString relative = source.relativeFilePath(f.absoluteFilePath());
    const QString copy = to.absoluteFilePath(relative);
    // QFile::copy does not overwrite, so an existing copy is removed first, and the subfolder is
    // made before that. A failure at any step clears ok, but the remaining files are still tried.
    const bool done = QDir().mkpath(QFileInfo(copy).absolutePath()) &&
                      (!QFileInfo::exists(copy) || QFile::remove(copy)) && QFile::copy(f.absoluteFilePath(), copy);
    if (done) ++copied;
    else ok = false;
  }
  return ok;
}

int RestoreChartFiles(const std::string& source) {
  int count = 0;
  QDir dir(QString::fromStdString(source));
  const std::string folder = FolderPath(kFolderCharts);
  // Only chart files are listed, ".HYcht" included; a ".chm" file comes along with its chart file
  // further down.
  for (const QFileInfo& f : dir.entryInfoList({"*cht", "*CHT", "*Cht"}, QDir::Files)) {
    const QString target = QString::fromStdString(folder) + f.fileName();
    if (QFileInfo::exists(target)) {
      QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
      const int answer = ShowMessage(
          "Do you wish to overwrite the existing file\r\n\r\n    " + target.toStdString() +
              "\r\n\r\nwith the following file from your backup location\r\n\r\n    " + f.filePath().toStdString() +
              "\r\n\r\nChoose YES to overwrite it.\r\nChoose NO to skip this file.\r\nChoose CANCEL to quit the copying "
              "process altogether.",
          kMbYesNoCancel | kMbIconQuestion, "Overwrite Existing Chart File?");
      // Files already copied stay, and their count is returned.
      if (answer == kIdCancel) break;
      if (answer == kIdNo) continue;
    }
    std::string error;
    // Not quiet, so an unreadable backup file is reported to the user before the loop goes on to
    // the next.
    auto bytes = ReadChartDiskFile(f.filePath().toStdString());
    if (!bytes || !ReplaceChartDiskFile(target.toStdString(), *bytes, &error)) continue;
    const QString companion = QString::fromStdString(PathWithoutExtension(f.filePath().toStdString()) + ".chm");
    // The comment numbers in the chart records point into this companion, so it has to be restored
    // along with them.
    if (QFileInfo::exists(companion)) {
      auto c = ReadChartDiskFile(companion.toStdString());
      if (c) ReplaceChartDiskFile(PathWithoutExtension(target.toStdString()) + ".chm", *c, &error);
    }
    // Counts chart files only; a companion neither adds to the count nor holds it back when its
    // copy fails.
    ++count;
    // The Chart Database lists the current chart file: copied over, its list is read again at its
    // next activation, so that no command works on record numbers of the old contents.
    if (AsciiLower(QFileInfo(target).absoluteFilePath().toStdString()) ==
        AsciiLower(QFileInfo(QString::fromStdString(CurrentChartFilePath())).absoluteFilePath().toStdString()))
      ChartSaving().ChartListChanged = true;
  }
  return count;
}

void SendMailWithMailProgram(const std::string& subject, const std::string& body, const std::string& attachments,
                             const std::string& recipients) {
  QStringList args{"--utf8", "--subject", QString::fromStdString(subject), "--body", QString::fromStdString(body)};
  std::vector<std::string> files;
  std::string item;
  // The added ";" closes the last item, which the loop would otherwise drop. Empty items are
  // passed over: "a;;b" gives a and b.
  for (char c : attachments + ";") {
    if (c == ';') {
      if (!item.empty()) files.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  std::vector<std::string> attached;
  for (const auto& f : files) {
    // A file that no longer exists is left out and the message goes on without it.
    if (!QFileInfo::exists(QString::fromStdString(f))) continue;
    args << "--attach" << QString::fromStdString(f);
    attached.push_back(f);
  }
  // "a@x;CC:b@y;BCC:c@z": each address goes to its own option. An address that would read as an
  // option of the mail program is dropped.
  for (const QString& part : QString::fromStdString(recipients).split(';', Qt::SkipEmptyParts)) {
    QString address = part.trimmed();
    QString option;
    // The prefix is cut off and becomes an option before the address: "a@x;CC:b@y;BCC:c@z" gives
    // a@x, --cc, b@y, --bcc, c@z. An address without a prefix stands alone as a main recipient.
    if (address.startsWith("BCC:", Qt::CaseInsensitive)) {
      option = "--bcc";
      address = address.mid(4).trimmed();
    } else if (address.startsWith("CC:", Qt::CaseInsensitive)) {
      option = "--cc";
      address = address.mid(3).trimmed();
    }
    // Tested after the prefix is cut, so "CC:" with nothing behind it and "CC:-x" are dropped
    // together with their option.
    if (address.isEmpty() || address.startsWith('-')) continue;
    if (!option.isEmpty()) args << option;
    args << address;
  }
  // Arguments go as a list: no shell ever sees the text.
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  HandToMailProgram(list);
}

namespace {
// A message text with its CR LF line ends made line feeds, as the mail program takes them.
std::string MailBodyLines(const std::string& body) {
  std::string lines;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // Only a CR directly before a line feed is dropped: "a\r\nb" becomes "a\nb", while a lone CR
    // stays.
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
    lines += body[i];
  }
  return lines;
}
}  // namespace

void HandToMailProgram(const std::vector<std::string>& given) {
  // A copy, since the body is rewritten in place below.
  std::vector<std::string> arguments = given;
  std::vector<std::string> attached;
  // Stops one short of the end, because both options take the argument after them as their value.
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--attach") attached.push_back(arguments[i + 1]);
    // The mail program turns each line feed into CR LF itself: a CR of ours would come out doubled.
    if (arguments[i] == "--body") arguments[i + 1] = MailBodyLines(arguments[i + 1]);
  }
  // The mail program's answer comes later: when none took the message, the user learns where the
  // files are, to send them by hand (xdg-email says why on its error output only).
  RunDesktopOpener("xdg-email", arguments, [attached](const DesktopOpenerResult& result) {
    if (result.Ok) return;
    std::string text = "The message could not be handed to a mail program.\r\n\r\n" + result.Error;
    if (!attached.empty()) {
      text += attached.size() == 1 ? "\r\n\r\nThe file to attach was written to:\r\n"
                                   : "\r\n\r\nThe files to attach were written to:\r\n";
      for (const std::string& f : attached) text += "\r\n    " + f;
      text += "\r\n\r\nYou can attach it to a message by hand.";
    }
    ShowMessage(text, kMbIconExclamation, kProduct);
  });
}

}  // namespace hy
