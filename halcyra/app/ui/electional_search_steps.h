#pragma once
// Steps a user takes in the Electional Search window, shared by the tests that start the program.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <utility>

#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/search/ui/search_dialog.h"

namespace hy::test {

// "..." beside Location and Settings, own settings at London, England: with the zone in force at
// each moment (Auto DST) or the fixed zone GMT.
inline void ChooseOwnSettingsAtLondon(SearchDialog& d, bool auto_dst) {
  SetAtlasModalRunner([auto_dst](QDialog& settings) {
    settings.findChild<QRadioButton*>("optBaseSettings1")->click();
    settings.findChild<QComboBox*>("Placename")->setEditText("London");
    settings.findChild<QLineEdit*>("Country")->setText("England");
    settings.findChild<QLineEdit*>("Latitude")->setText("51N30");
    settings.findChild<QLineEdit*>("Longitude")->setText("0W07");
    settings.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT 0:00");
    auto* dst = settings.findChild<QCheckBox*>("chkAutoDST");
    if (dst->isChecked() != auto_dst) dst->click();
    settings.findChild<QPushButton*>("btnOK")->click();
    return settings.result();
  });
  d.findChild<QPushButton*>("btnSettings")->click();
  SetAtlasModalRunner({});
}

// The "In Sign" tab, the Moon in sign `sign` (1 Aries .. 12 Pisces), "<- &Add". False when a list
// does not offer its entry (nothing is added then).
inline bool AddMoonInSign(SearchDialog& d, int sign) {
  QTabBar* tabs = d.Tabs();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == "In Sign") tabs->setCurrentIndex(i);
  for (const auto& [combo, code] : {std::pair{"cmbItem1", 1}, std::pair{"cmbItem2", sign}}) {
    auto* box = d.findChild<QComboBox*>(combo);
    const int i = box ? box->findData(code) : -1;
    if (i < 0) return false;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  d.findChild<QPushButton*>("btnAdd")->click();
  return true;
}

// The period from midnight of `from` to midnight of `to`, then "&Search".
inline void SearchPeriod(SearchDialog& d, const char* from, const char* to) {
  d.findChild<QLineEdit*>("StartDate")->setText(from);
  d.findChild<QLineEdit*>("StartTime")->setText("0:00 am");
  d.findChild<QLineEdit*>("EndDate")->setText(to);
  d.findChild<QLineEdit*>("EndTime")->setText("0:00 am");
  d.findChild<QPushButton*>("btnOK")->click();
}

}  // namespace hy::test
