#include "halcyra/app/ui/developer_test_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/registry.h"

namespace hy {
namespace {

// The window was laid out in twips at 96 dots per inch: 15 twips to the pixel.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// The number at the start of the text (blanks before it skipped); 0 when there is none.
double LeadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  return end == begin || !std::isfinite(value) ? 0.0 : value;
}

std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// Draws the text into the rectangle, ending in an ellipsis when it does not fit.
void DrawFitted(QPainter& painter, const QRect& rect, const QString& text) {
  const QFontMetrics metrics(painter.font());
  QString shown = text;
  if (metrics.boundingRect(rect, kTextFlags, shown).height() > rect.height()) {
    shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
  }
  painter.drawText(rect, kTextFlags, shown);
}

// A white image of the widget's size, sharp on a high-density screen (drawn in the widget's units).
QImage WhiteImage(const QWidget& widget) {
  const qreal ratio = widget.devicePixelRatioF();
  QImage image(widget.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// The ink of a text in a font, found in its pixels (the glyphs of the fallback fonts report no
// reliable tight bounds): its box relative to the point the text is drawn from (on its baseline).
QRect InkBox(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  const int pad = std::max(4, metrics.height());
  QImage image(metrics.horizontalAdvance(text) + 2 * pad, 3 * pad, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pad, 2 * pad, text);
  }
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 192) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return QRect(QPoint(left - pad, top - 2 * pad), QPoint(right - pad, bottom - 2 * pad));
}

// Draws a glyph centred in `cell` with its ink `height` pixels high: the symbols come from several
// fonts, some of whose asteroids (Ceres, Pallas, Juno, Vesta) are drawn at the height of a small
// letter, and the table shows each one at the same full size.
void DrawGlyphAtHeight(QPainter& painter, const QFont& font, const QRectF& cell, int height, const QString& glyph) {
  const QRect ink = InkBox(font, glyph);
  if (ink.isEmpty()) return;
  QFont sized = font;
  if (height > 0) sized.setPointSizeF(font.pointSizeF() * std::clamp(static_cast<double>(height) / ink.height(), 0.5, 3.0));
  const QRect grown = InkBox(sized, glyph);
  if (grown.isEmpty()) return;
  painter.save();
  painter.setFont(sized);
  painter.drawText(cell.center() - QRectF(grown).center(), glyph);
  painter.restore();
}

int LogicalWidth(const QImage& image) { return qRound(image.width() / image.devicePixelRatio()); }
int LogicalHeight(const QImage& image) { return qRound(image.height() / image.devicePixelRatio()); }

}  // namespace

std::string TestDateToJulianDay(const std::string& date_text) {
  const std::size_t first = date_text.find('.');
  const std::size_t second = first == std::string::npos ? std::string::npos : date_text.find('.', first + 1);
  const std::string year_text = date_text.substr(0, first);
  const std::string month_text =
      first == std::string::npos ? "" : date_text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  const std::string day_text = second == std::string::npos ? "" : date_text.substr(second + 1);
  const double year = std::floor(LeadingNumber(year_text));
  const double month = std::floor(LeadingNumber(month_text));
  const float day = static_cast<float>(LeadingNumber(day_text));
  // Numbers beyond any calendar are held where the conversion stays defined.
  const int y = static_cast<int>(std::clamp(year, -100000.0, 100000.0));
  const int m = static_cast<int>(std::clamp(month, -1000.0, 1000.0));
  return ShortestText(JulianDayEx(day, m, y, false));
}

std::string TestJulianDayToDate(const std::string& jd_text) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(LeadingNumber(jd_text), day, month, year, false);
  // The day in the pattern "##.###": no leading zero, at most three decimals without trailing zeros,
  // and always the point, also for a whole day ("9.").
  QString day_text = QString::number(day, 'f', 3);
  while (day_text.endsWith('0')) day_text.chop(1);
  if (day_text.startsWith("0") && day_text.size() > 1 && day_text[1] == '.') day_text.remove(0, 1);
  return std::to_string(year) + "." + std::to_string(month) + "." + day_text.toStdString();
}

// ---- The output area ----

TestPicture::TestPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("Picture1");
  setAutoFillBackground(false);
}

void TestPicture::resizeEvent(QResizeEvent*) {
  QImage next = WhiteImage(*this);
  if (!image_.isNull()) {
    QPainter painter(&next);
    painter.drawImage(0, 0, image_);
  }
  image_ = next;
}

void TestPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  painter.setPen(Qt::darkGray);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TestPicture::ClearTestOutput() {
  image_ = WhiteImage(*this);
  line_count_ = 0;
  update();
}

void TestPicture::PrintTestLine(const QString& text) {
  QPainter painter(&image_);
  painter.setFont(font());
  painter.setPen(Qt::black);
  const int top = 25 * line_count_ + 5;
  DrawFitted(painter, QRect(QPoint(5, top), QPoint(LogicalWidth(image_) - 5 - 1, top + 20 - 1)), text);
  ++line_count_;
  update();
}

void TestPicture::ShowGlyphTable() {
  image_ = WhiteImage(*this);
  QPainter painter(&image_);
  painter.setPen(Qt::black);
  QFont text_font = font();
  text_font.setPointSizeF(8);
  text_font.setBold(true);
  const QFont glyph_font = GlyphFont(8, true);
  const int column_width = LogicalWidth(image_) / 5;
  int column = 1;
  int y = 5;
  const GlyphSet& glyphs = Glyphs();
  // Every glyph as tall as the tallest of them, within its row.
  int height = 0;
  for (int i = 1; i <= glyphs.NumExtraPoints(); ++i)
    height = std::max(height, InkBox(glyph_font, GlyphText(glyphs.ExtraChar(i))).height());
  height = std::min(height, 24);
  const QRect name_ink = InkBox(text_font, "Cer");
  for (int i = 1; i <= glyphs.NumExtraPoints(); ++i) {
    if (y + 30 > LogicalHeight(image_)) {
      ++column;
      y = 5;
      if (column > 5) break;
    }
    const int label_left = column_width * (column - 1) + 10;
    const int glyph_left = column_width * column - 25;
    painter.setFont(text_font);
    DrawFitted(painter, QRect(label_left, y, glyph_left - label_left, 30), QString::fromStdString(glyphs.ExtraAbbr(i)));
    // Level with the middle of its name.
    const double middle = y + QFontMetrics(text_font).ascent() + QRectF(name_ink).center().y();
    DrawGlyphAtHeight(painter, glyph_font, QRectF(glyph_left - 5, middle - 12, 30, 24), height,
                      GlyphText(glyphs.ExtraChar(i)));
    y += 33;
  }
  update();
}

// ---- The window ----

TesslarTestForm::TesslarTestForm(QWidget* parent, std::function<void()> refresh_chart)
    : QDialog(parent), refresh_chart_(std::move(refresh_chart)) {
  setObjectName("TesslarTestForm");
  setWindowTitle("Tesslar Test");
  setModal(false);
  setFixedSize(13785 / 15, 8700 / 15);

  auto* label2 = new QLabel("Julian Day:", this);
  label2->setObjectName("Label2");
  label2->setGeometry(Twips(240, 600, 855, 255));
  input_text_ = new QLineEdit(this);
  input_text_->setObjectName("InputText");
  input_text_->setGeometry(Twips(1320, 600, 2655, 375));
  auto* label1 = new QLabel("Date:", this);
  label1->setObjectName("Label1");
  label1->setGeometry(Twips(240, 1200, 855, 255));
  input2_ = new QLineEdit(this);
  input2_->setObjectName("Input2");
  input2_->setGeometry(Twips(1320, 1200, 2655, 375));
  force_web_email_ = new QCheckBox("Force Web Email", this);
  force_web_email_->setObjectName("ChkForceWebEmail");
  force_web_email_->setGeometry(Twips(360, 1920, 3135, 615));
  auto button = [this](const char* name, const QString& caption, QRect where) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(where);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* reg_check = button("RegCheck", "Registry Check", Twips(240, 2640, 1575, 495));
  QPushButton* show_glyphs = button("ShowGlyphs", "Show All Glyphs ->", Twips(1920, 2880, 2175, 615));
  QPushButton* speak = button("Speak", "Test Speech", Twips(240, 3240, 1575, 375));
  auto* label3 = new QLabel("Font Strategy:", this);
  label3->setObjectName("Label3");
  label3->setGeometry(Twips(360, 4200, 1335, 255));
  font_strategy_ = new QListWidget(this);
  font_strategy_->setObjectName("FontStrategy");
  font_strategy_->setGeometry(Twips(1920, 4200, 2055, 840));
  QPushButton* command1 = button("Command1", "Command1", Twips(600, 5760, 1455, 855));
  // Captions take the width their text needs in the font in use.
  for (QLabel* label : {label1, label2, label3}) label->resize(label->sizeHint().width(), label->height());
  picture_ = new TestPicture(this);
  picture_->setGeometry(Twips(4320, 120, 9135, 8295));

  input2_->installEventFilter(this);
  input_text_->installEventFilter(this);
  connect(reg_check, &QPushButton::clicked, this, [this] { RegistryCheck(); });
  connect(show_glyphs, &QPushButton::clicked, this, [this] { picture_->ShowGlyphTable(); });
  connect(speak, &QPushButton::clicked, this, [this] { SpeakTest(); });
  connect(command1, &QPushButton::clicked, this, [this] { Command1(); });
  // Only until the program ends: the main settings file is not written.
  connect(force_web_email_, &QCheckBox::stateChanged, this,
          [this](int state) { MainSettings().ForceWebEmail = state != Qt::Unchecked; });
  connect(font_strategy_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (loading_window_ || row < 0) return;
    FontManager().SetFontStrategy(row + 1);
    picture_->ClearTestOutput();
    if (refresh_chart_) refresh_chart_();
  });

  loading_window_ = true;
  FillStrategyList();
  force_web_email_->setChecked(MainSettings().ForceWebEmail);
  input2_->setText("2014.01.09");
  loading_window_ = false;
  DateLostFocus();
}

QPushButton* TesslarTestForm::Button(const char* name) const { return findChild<QPushButton*>(name); }

void TesslarTestForm::FillStrategyList() {
  font_strategy_->clear();
  font_strategy_->addItems({"Classic", "TrueType Glyphs", "TrueType Everywhere"});
  font_strategy_->setCurrentRow(std::clamp(FontManager().FontStrategy(), 1, 3) - 1);
}

bool TesslarTestForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == input2_) DateLostFocus();
    if (watched == input_text_) JulianDayLostFocus();
  }
  return QDialog::eventFilter(watched, event);
}

void TesslarTestForm::DateLostFocus() {
  input_text_->setText(QString::fromStdString(TestDateToJulianDay(input2_->text().toStdString())));
}

void TesslarTestForm::JulianDayLostFocus() {
  input2_->setText(QString::fromStdString(TestJulianDayToDate(input_text_->text().toStdString())));
}

void TesslarTestForm::RegistryCheck() {
  picture_->ClearTestOutput();
  static const char* const kReads[][2] = {
      {"Software\\Microsoft\\Windows\\CurrentVersion", "Version"},
      {"SOFTWARE\\7-Zip", "Path"},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stellarium_is1", "InstallLocation"},
  };
  for (const auto& read : kReads) {
    picture_->PrintTestLine(QString("Trying to find %1 in %2").arg(read[1], read[0]));
    const std::string value = RegReadString(kHiveLocalMachine, read[0], read[1]);
    picture_->PrintTestLine("  Found this: " + QString::fromStdString(value));
  }
}

void TesslarTestForm::SpeakTest() {
  static const char kSentence[] = "This is a test of our Speech Synthesizer.  Pretty cool, huh? ";
  picture_->ClearTestOutput();
  picture_->PrintTestLine(kSentence);
  SpeakText(kSentence);
}

void TesslarTestForm::Command1() {
  int slot = AllocTempChartSlot();
  if (slot <= 0) return;
  ChartSlot& work = ChartTable(slot);
  const int zodiac = CalcOptions().Ayanamsa;
  auto run = [&](int day, int month, int year, double hours, int point) {
    const double jd_ut = JulianDayAtTime(day, month, year, hours);
    const double jd = jd_ut + GetDeltaT(jd_ut);
    const double offset = zodiac == 1 ? 0.0 : CalcZodiacOffset(zodiac, jd, false);
    work.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
    CalcPlanetPositions(work, point, point, JulianCenturies1900(jd), offset);
  };
  run(8, 6, 1975, 11 + 8 / 60.0 + 8 / 3600.0, 10);
  run(8, 6, 1975, 11 + 8 / 60.0 + 17 / 3600.0, 10);
  run(19, 2, 1960, 15.5, 6);
  FreeTempChartSlot(slot);
}

}  // namespace hy
