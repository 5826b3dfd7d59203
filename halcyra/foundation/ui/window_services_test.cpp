#include "halcyra/foundation/ui/window_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace hy {
namespace {

// Bold or plain changes only the boldness: the family and size the window chose stay.
TEST(WindowServicesBoldTest, BoldnessAloneChanges) {
  QWidget window;
  auto* label = new QLabel("Caption", &window);
  QFont font("DejaVu Serif", 13);
  font.setItalic(true);
  label->setFont(font);
  for (bool on : {true, false, true}) {
    SetFontBold(label, on);
    EXPECT_EQ(label->font().bold(), on);
    EXPECT_EQ(label->font().family(), font.family());
    EXPECT_EQ(label->font().pointSize(), 13);
    EXPECT_TRUE(label->font().italic());
  }
  SetFontBold(nullptr, true);  // nothing to change, nothing fails
}

// A check box set with SetCheckBold, and check boxes and options left to BoldWhileChecked: each
// step's ticked or chosen controls read bold, the others plain, however the change came.
TEST(WindowServicesBoldTest, CaptionsFollowTheirCheckedState) {
  QWidget window;
  auto* ticked = new QCheckBox("Ticked", &window);
  auto* follows = new QCheckBox("Follows", &window);
  follows->setChecked(true);
  BoldWhileChecked(follows);  // already ticked: bold at once
  std::vector<QRadioButton*> options;
  for (const char* caption : {"First", "Second", "Third"}) options.push_back(new QRadioButton(caption, &window));
  options[0]->setChecked(true);
  for (QRadioButton* option : options) BoldWhileChecked(option);

  struct Step {
    const char* what;
    std::function<void()> act;
    bool ticked, follows;
    int chosen;
  };
  const Step steps[] = {
      {"as set up", [] {}, false, true, 0},
      {"SetCheckBold on", [&] { SetCheckBold(ticked, true); }, true, true, 0},
      {"SetCheckBold off", [&] { SetCheckBold(ticked, false); }, false, true, 0},
      {"follows clicked off", [&] { follows->click(); }, false, false, 0},
      {"second option clicked", [&] { options[1]->click(); }, false, false, 1},
      {"third option set by the program", [&] { options[2]->setChecked(true); }, false, false, 2},
      {"follows ticked by the program", [&] { follows->setChecked(true); }, false, true, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(ticked->isChecked(), s.ticked);
    EXPECT_EQ(ticked->font().bold(), s.ticked);
    EXPECT_EQ(follows->font().bold(), s.follows);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(options[i]->font().bold(), i == s.chosen) << i;
  }
}

// A field that selects its text on entering: entered by Tab or by a click near the end of its text
// (where the press puts the caret), the whole text is selected afterwards, and what is typed then
// replaces it. A text box, a number box and an editable list box alike.
TEST(WindowServicesSelectOnEntryTest, TabAndClickBothSelectTheWholeText) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit("before");
  auto* text = new QLineEdit("EST  ");
  auto* number = new QSpinBox;
  number->setRange(0, 300);
  number->setValue(100);
  auto* list = new QComboBox;
  list->setEditable(true);
  list->setEditText("Adelaide");
  for (QWidget* w : std::initializer_list<QWidget*>{before, text, number, list}) layout->addWidget(w);
  for (QWidget* w : std::initializer_list<QWidget*>{text, number, list}) SelectTextOnEntry(w);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  const struct {
    QWidget* field;
    QLineEdit* box;
    const char* selected;
  } fields[] = {{text, text, "EST"}, {number, number->findChild<QLineEdit*>(), "100"}, {list, list->lineEdit(), "Adelaide"}};
  for (bool click : {false, true}) {
    for (const auto& f : fields) {
      SCOPED_TRACE(std::string(f.selected) + (click ? " by a click" : " by Tab"));
      before->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([before] { return before->hasFocus(); }, 20000));
      if (click) {
        QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(f.box->width() - 3, f.box->height() / 2));
      } else {
        f.field->setFocus(Qt::TabFocusReason);
      }
      EXPECT_TRUE(QTest::qWaitFor([&f] { return f.box->hasFocus() && f.box->selectedText() == f.selected; }, 20000))
          << "selected: \"" << f.box->selectedText().toStdString() << "\"";
    }
  }
  // Typed after the click: the text typed alone.
  before->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 3, text->height() / 2));
  ASSERT_TRUE(QTest::qWaitFor([text] { return text->selectedText() == "EST"; }, 20000));
  QTest::keyClicks(text, "75W00");
  EXPECT_EQ(text->text().trimmed(), "75W00");
  // A selection the user makes after entering stays his.
  text->setSelection(1, 2);
  QApplication::processEvents();
  EXPECT_EQ(text->selectedText(), text->text().mid(1, 2));
}

}  // namespace
}  // namespace hy
