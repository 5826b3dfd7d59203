#include "halcyra/prefs/ui/user_input.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/prefs/prefs_values.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "platform/profile.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

// A margin as the user typed it: the float's shortest form (0.02, not the double 0.0199999995...).
std::string PlainFloat(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// A margin's share of the page as a percentage: 0.3 is "30", not the float product 30.000002.
std::string PercentText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value) * 100.0);
  return buffer;
}

constexpr double kEmpty = -999.0;

UserInputModalRunner& Runner() {
  static UserInputModalRunner runner;
  return runner;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

bool IsAngleMode(int mode) {
  return mode == kInputDirRate || mode == kInputDirArc || mode == kInputDialOrb || mode == kInputLongBase;
}

// Converts the text of an angle mode; false (with the converter's message) when it cannot be read.
bool ConvertText(int mode, const std::string& text, double& value) {
  bool failed = false;
  value = 0;
  if (mode == kInputLongBase) {
    ParseLongitude(text, value, failed);
  } else {
    ParseAngle(text, value, failed);
  }
  return !failed;
}

std::string ValueText(int mode, double value) {
  switch (mode) {
    case kInputDirRate: return HistoryValueText(ValueHistory::kDirRate, value);
    case kInputLongBase: return FormatLongitude(value);
    default:
      // An arc or orb past a whole circle is shown within it: 370 reads 10°00'; seconds show
      // when there are any (5°30'15''), so that OK stores the arc typed.
      return FormatPosition(value + 0.00007, 0, 1, true, false, false, false, false, true);
  }
}

}  // namespace

std::string& DialogReturnText() { return ReturnedText(); }

std::vector<std::string>& SearchHistory() {
  static std::vector<std::string> history(kHistorySize);
  return history;
}

UserInput::UserInput(QWidget* parent) : QDialog(parent) {
  setObjectName("UserInput");
  setWindowTitle("User Input");
  auto* layout = new QVBoxLayout(this);
  Prompt = new QLabel(this);
  Prompt->setObjectName("Prompt");
  Prompt->setWordWrap(true);
  cmbUserText = new QComboBox(this);
  cmbUserText->setObjectName("cmbUserText");
  cmbUserText->setEditable(true);
  cmbUserText->setInsertPolicy(QComboBox::NoInsert);
  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton("&OK", this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton("&Cancel", this);
  CancelButton->setObjectName("CancelButton");
  // Enter is the box's own: it checks the text before it presses OK.
  OKButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addWidget(Prompt);
  layout->addWidget(cmbUserText);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  connect(OKButton, &QPushButton::clicked, this, &UserInput::OkClicked);
  connect(CancelButton, &QPushButton::clicked, this, &UserInput::CancelClicked);
  // Enter in the box (once: the watcher takes the key) checks it and then presses OK; leaving it for
  // another control checks it, except towards Cancel. Escape is Cancel (keyPressEvent).
  TagControl(CancelButton, "Cancel");
  FieldLeave::Watch(cmbUserText, [this](QWidget* to) {
    if (!to) ReturnPressed();
    else if (!HasTag(to, {"Cancel"})) LeaveBox();
  });
  connect(cmbUserText, &QComboBox::textActivated, this, [this] { LeaveBox(); });
}

void UserInput::FillValues(const std::vector<double>& values, bool degrees) {
  for (double v : values) {
    if (v == kEmpty) continue;
    cmbUserText->addItem(Q(degrees ? HistoryValueText(ValueHistory::kDirRate, v) : FormatProfileNumber(v)));
  }
}

// The list shows the history again with the value just left at its front; the box keeps that
// value's text.
void UserInput::RefillValues(bool degrees, const std::string& shown) {
  const QSignalBlocker quiet(cmbUserText);
  cmbUserText->clear();
  FillValues(history_, degrees);
  if (cmbUserText->count() > 0) cmbUserText->setCurrentIndex(0);
  cmbUserText->setEditText(Q(shown));
}

void UserInput::Prepare(const UserInputRequest& request) {
  setWindowTitle(Q(request.caption.empty() ? std::string("User Input") : request.caption));
  Prompt->setText(Q(request.prompt));
  InputMode = request.mode;
  InputError = false;
  checked_text_.clear();
  cmbUserText->clear();
  const MainSettingsRecord& m = MainSettings();
  switch (InputMode) {
    case kInputSearch: {
      std::vector<std::string>& history = SearchHistory();
      history.assign(kHistorySize, std::string());
      ReadIniStrArray("SearchStrings", "Item", history);
      for (const std::string& t : history) {
        if (!t.empty()) cmbUserText->addItem(Q(t));
      }
      break;
    }
    case kInputProgRate:
      history_ = ReadValueHistory(ValueHistory::kProgRate);
      FillValues(history_, false);
      if (cmbUserText->count() == 0) cmbUserText->addItem(Q(FormatProfileNumber(m.UserProgRate)));
      break;
    case kInputDirRate:
      history_ = ReadValueHistory(ValueHistory::kDirRate);
      FillValues(history_, true);
      if (cmbUserText->count() == 0) cmbUserText->addItem(Q(HistoryValueText(ValueHistory::kDirRate, m.UserDirRate)));
      break;
    default:
      break;
  }
  // The modes with a history show its most recent entry, also over the caller's text; the caller's
  // text shows when the history is empty.
  const bool listed = InputMode == kInputSearch || InputMode == kInputProgRate || InputMode == kInputDirRate;
  if (listed && cmbUserText->count() > 0) {
    cmbUserText->setCurrentIndex(0);
  } else {
    cmbUserText->setEditText(Q(request.text));
  }
  cmbUserText->lineEdit()->selectAll();
  cmbUserText->setFocus();
}

void UserInput::LeaveBox() {
  const std::string text = TrimBlanks(S(cmbUserText->currentText()));
  switch (InputMode) {
    case kInputSearch: {
      AddRecentText(text, SearchHistory());
      cmbUserText->clear();
      for (const std::string& t : SearchHistory()) {
        if (!t.empty()) cmbUserText->addItem(Q(t));
      }
      cmbUserText->setEditText(Q(text));
      break;
    }
    case kInputProgRate: {
      const double value = ParseNumber(text);
      AddRecentValue(value, history_);
      RefillValues(false, FormatProfileNumber(value));
      break;
    }
    case kInputDirRate:
    case kInputDirArc:
    case kInputLongBase:
    case kInputDialOrb: {
      if (text == checked_text_) {
        // The box's own rewriting of the last check, which reads.
        InputError = false;
        return;
      }
      double value = 0;
      // A text the converter cannot read has had its message; the box takes the converter's value
      // all the same, and that Enter does not close the window.
      InputError = !ConvertText(InputMode, text, value);
      const std::string shown = ValueText(InputMode, value);
      cmbUserText->setEditText(Q(shown));
      checked_text_ = shown;
      if (InputMode == kInputDirRate) {
        AddRecentValue(value, history_);
        RefillValues(true, shown);
      }
      break;
    }
    default:
      break;
  }
}

void UserInput::ReturnPressed() {
  LeaveBox();
  if (!InputError) OkClicked();
}

void UserInput::OkClicked() {
  const std::string text = TrimBlanks(S(cmbUserText->currentText()));
  MainSettingsRecord& m = MainSettings();
  double value = 0;
  if (IsAngleMode(InputMode)) {
    // A text not yet checked is checked now; one that cannot be read is rewritten from the
    // converter's value and keeps the window open.
    LeaveBox();
    if (InputError) {
      cmbUserText->setFocus();
      cmbUserText->lineEdit()->selectAll();
      return;
    }
    ConvertText(InputMode, TrimBlanks(S(cmbUserText->currentText())), value);
  }
  switch (InputMode) {
    case kInputSearch:
      DialogReturnText() = S(cmbUserText->currentText());
      AddRecentText(TrimBlanks(DialogReturnText()), SearchHistory());
      WriteIniStrArray("SearchStrings", "Item", SearchHistory());
      break;
    case kInputProgRate:
      m.UserProgRate = ParseNumber(text);
      CalcOptions().UserProgRate = m.UserProgRate;
      AddRecentValue(m.UserProgRate, history_);
      WriteValueHistory(ValueHistory::kProgRate, history_);
      DialogReturnText() = "OK";
      break;
    case kInputDirRate:
      m.UserDirRate = value;
      SubsidiaryOptions().UserDirRate = value;
      AddRecentValue(value, history_);
      WriteValueHistory(ValueHistory::kDirRate, history_);
      DialogReturnText() = "OK";
      break;
    case kInputDirArc:
      SubsidiaryOptions().UserDirArc = value;
      DialogReturnText() = "OK";
      break;
    case kInputLongBase:
      UserLongBase() = value;
      DialogReturnText() = "OK";
      break;
    case kInputDialOrb:
      m.DialOrb = value;
      WriteIniString(kSecProduct, "DialOrb", FormatProfileNumber(value));
      DialogReturnText() = "OK";
      break;
    case kInputMargins: {
      PageMargins& margins = PrinterMargins();
      float values[4] = {margins.left, margins.right, margins.top, margins.bottom};
      // Four places: numbers after the fourth are not taken.
      std::vector<std::string> items(4);
      std::int16_t count = 0;
      ParseList(text, items, count, " ");
      for (int i = 0; i < std::min<int>(count, 4); ++i) {
        const std::string item = TrimBlanks(items[static_cast<std::size_t>(i)]);
        if (item.empty()) continue;
        values[i] = static_cast<float>(ClampValue(ParseNumber(item), 0.0, static_cast<double>(0.4f)));
      }
      const char* const names[] = {"Left", "Right", "Top", "Bottom"};
      std::string message = "Reset page margins to:\r\n";
      for (int i = 0; i < 4; ++i) {
        message += "\r\n" + std::string(names[i]) + "\t" + PlainFloat(values[i]) + "\t(" +
                   PercentText(values[i]) +
                   (i < 2 ? "% of width)" : "% of height)");
      }
      if (ShowMessage(message, kMbOkCancel | kMbIconQuestion, "Reset Margins?") != kIdOk) return;
      margins.left = values[0];
      margins.right = values[1];
      margins.top = values[2];
      margins.bottom = values[3];
      break;
    }
    default:
      DialogReturnText() = S(cmbUserText->currentText());
      break;
  }
  accept();
}

void UserInput::CancelClicked() {
  DialogReturnText().clear();
  reject();
}

void UserInput::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelClicked();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SetUserInputModalRunner(UserInputModalRunner runner) { Runner() = std::move(runner); }

std::string ShowUserInput(QWidget* parent, const UserInputRequest& request) {
  // A window of its own for each use: every use starts from the controls' first state.
  UserInput dialog(parent);
  dialog.Prepare(request);
  DialogReturnText().clear();
  if (Runner()) {
    Runner()(dialog);
  } else {
    dialog.exec();
  }
  return DialogReturnText();
}

void InstallUserInput() { SetUserInputRunner(ShowUserInput); }

}  // namespace hy
