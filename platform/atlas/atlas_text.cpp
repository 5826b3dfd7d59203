/*
 * Strips and trims names for storage, and folds them through Qt's Unicode tables into keys that
 * compare equal across accents and case.
 */
#include "platform/atlas/atlas_text.h"

#include <QString>

namespace hy::atlas {

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

std::string CleanName(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The unsigned type matters: a signed char would make UTF-8 bytes from 0x80 up negative, and the
  // test below would drop them.
  for (unsigned char c : utf8) {
    if (c < 0x20 || c == 0x7f) continue;
    out.push_back(static_cast<char>(c));
  }
  return Trim(out);
}

std::string FoldPlaceKey(const std::string& utf8) {
  // Form KD splits "à" into "a" and a combining grave, which the mark test below then skips.
  const QString decomposed = QString::fromStdString(utf8).normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  bool pending_blank = false;
  for (QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
        c.category() == QChar::Mark_Enclosing)
      continue;
    if (c.isSpace() || c.unicode() < 0x20) {
      // Only noted here and written before the next kept character, so blanks at either end never
      // reach the key.
      pending_blank = !out.isEmpty();
      continue;
    }
    if (pending_blank) out.append(QLatin1Char(' '));
    pending_blank = false;
    out.append(c.toCaseFolded());
  }
  return out.toStdString();
}

}  // namespace hy::atlas
