#pragma once
// A developer's window for trying single services by hand (Debug menu, shown only with "/debug"):
// the font strategy, the extra-point glyph table, date <-> Julian day, registry reads, speech, the
// forced web mail, and a position run without output.
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hy {

// "2014.01.09" -> the Julian day of 0 hours of that date, as the shortest decimal text. Each part
// is the number at its start (0 when there is none); year and month are cut down to whole numbers.
std::string TestDateToJulianDay(const std::string& date_text);
// A Julian day text -> "year.month.day", the day with up to three decimals and no leading zero.
std::string TestJulianDayToDate(const std::string& jd_text);

// The white output area: lines of text one under the other, or the glyph table.
class TestPicture : public QWidget {
 public:
  explicit TestPicture(QWidget* parent);
  void ClearTestOutput();
  void PrintTestLine(const QString& text);
  void ShowGlyphTable();
  int TestLineCount() const { return line_count_; }
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QImage image_;
  int line_count_ = 0;
};

class TesslarTestForm : public QDialog {
 public:
  // refresh_chart redraws the main window's current chart after a font strategy change.
  TesslarTestForm(QWidget* parent, std::function<void()> refresh_chart);

  QLineEdit* InputText() const { return input_text_; }
  QLineEdit* Input2() const { return input2_; }
  QCheckBox* ChkForceWebEmail() const { return force_web_email_; }
  QListWidget* FontStrategy() const { return font_strategy_; }
  TestPicture* Picture1() const { return picture_; }
  QPushButton* Button(const char* name) const;

  void DateLostFocus();
  void JulianDayLostFocus();
  void RegistryCheck();
  void SpeakTest();
  // The position run without output: Uranus twice in June 1975, Venus in February 1960.
  void Command1();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillStrategyList();

  std::function<void()> refresh_chart_;
  QLineEdit* input_text_ = nullptr;
  QLineEdit* input2_ = nullptr;
  QCheckBox* force_web_email_ = nullptr;
  QListWidget* font_strategy_ = nullptr;
  TestPicture* picture_ = nullptr;
  bool loading_window_ = false;
};

}  // namespace hy
