#include "halcyra/foundation/ui/window_services.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <functional>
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

}  // namespace
}  // namespace hy
