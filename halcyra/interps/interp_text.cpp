/*
 * Prepares topic text for display: picks words by sex, turns style tags into markup or drops them,
 * and fetches extra texts from the user's folder. The period reader opens its file through the
 * shared interpretation state, then reads, escapes and converts the text in that order. The RTFOn
 * setting decides the form of the tags.
 */
#include "halcyra/interps/interp_text.h"

#include "halcyra/interps/rich_text.h"

#include <cstdint>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "platform/cp1252.h"

namespace hy {

std::string ChooseGenderWords(const std::string& input, int gender1, int gender2) {
  std::string text = input;
  std::size_t start = 0;
  for (;;) {
    const std::size_t open = text.find('[', start);
    if (open == std::string::npos) break;
    const std::size_t close = text.find(']', start);
    if (close == std::string::npos || close <= open) break;
    std::vector<std::string> parts(4);  // a fourth part tells a bracket of more than three
    std::int16_t count = 0;
    SplitString(text.substr(open + 1, close - open - 1), parts, count, "/");
    if (count != 3) {
      // Step past a bracket that stays, or the next search would find it again and never end.
      start = close + 1;
      continue;
    }
    const std::string& word1 = parts[0];
    const std::string& word2 = parts[1];
    const std::string& person = parts[2];
    // With gender1 = 1, "[he/she/1]" gives "she"; any person other than "1" is judged by gender2.
    const bool female = (person == "1" && gender1 == 1) || (person != "1" && gender2 == 1);
    // Replaces each identical bracket in one go, so start can stay where it is.
    text = ReplaceAll(text.substr(open, close - open + 1), female ? word2 : word1, text);
  }
  return text;
}

void InterpTagsToRtf(std::string& text) {
  static const struct { const char* on; const char* off; const char* rtf; } kTags[] = {
      {"<ITALICON>", "<ITALICOFF>", "{\\i "}, {"<BOLDON>", "<BOLDOFF>", "{\\b "}, {"<UNDERLINEON>", "<UNDERLINEOFF>", "{\\ul "}};
  const bool rtf = MainSettings().RTFOn;
  for (const auto& tag : kTags) {
    if (text.find(tag.on) == std::string::npos) continue;
    text = ReplaceAll(tag.on, rtf ? tag.rtf : "", text);
    text = ReplaceAll(tag.off, rtf ? "}" : "", text);
  }
}

// "Sun 2" becomes "Sun" for the caller too, even when no file is found; the last character is
// never trimmed.
std::string ReadExtraInterp(std::string& topic) {
  while (topic.size() >= 2 && (topic.back() == ' ' || (topic.back() >= '0' && topic.back() <= '9'))) topic.pop_back();
  // A topic is a point or item name; one that could leave the folder is not looked up.
  if (topic.empty() || topic.find('/') != std::string::npos || topic.find("..") != std::string::npos) return {};
  const std::string path = FolderPath(kFolderProgram) + "User Files/Interpretations/ExtraInterps/" + topic + ".txt";
  if (!FileExists(path)) return {};
  FileHandle file = OpenFileChecked(path, kOpenTextRead);
  if (!file) return {};
  std::string out, line;
  while (file.ReadLine(line)) out += Cp1252ToUtf8(line);
  return out + "\r\n\r\n";
}

bool ReadPeriodInterpText(int ruler, int sub_ruler, std::string& text) {
  // Kind 11 stays selected on return, so a caller that needs its earlier kind must restore it.
  InterpFiles().CurrentInterpKind = 11;
  bool failed = false;
  OpenInterpFile(failed);
  if (failed) {
    text.clear();
    return false;
  }
  bool no_text = false;
  // Equal rulers mean the period itself; a subperiod is stored as an aspect topic, whose aspect
  // number comes from the opened file's map.
  if (ruler == sub_ruler) ReadInterpText(15, ruler, 0, 0, text, no_text);
  else ReadInterpText(19, ruler, InterpFiles().InterpAspectMap[1], sub_ruler, text, no_text);
  if (no_text) return false;
  text = RtfEscape(text);  // before the tags become markup
  InterpTagsToRtf(text);
  return true;
}

}  // namespace hy
