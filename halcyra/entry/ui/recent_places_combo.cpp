#include "halcyra/entry/ui/recent_places_combo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "halcyra/entry/place_fields.h"

namespace hy {

void PickPlacesOnlyFromTheList(QComboBox* combo) {
  if (!combo || !combo->lineEdit() || combo->property("hyPlacePickByTyping").toBool()) return;
  combo->setProperty("hyPlacePickByTyping", true);
  QLineEdit* edit = combo->lineEdit();
  QObject::disconnect(edit, SIGNAL(editingFinished()), combo, nullptr);
  QObject::connect(edit, &QLineEdit::textEdited, combo, [combo] { combo->setProperty("hyPlaceTyped", true); });
  QObject::connect(edit, &QLineEdit::editingFinished, combo, [combo, edit] {
    if (!combo->property("hyPlaceTyped").toBool()) return;
    combo->setProperty("hyPlaceTyped", false);
    const QString text = edit->text();
    if (text.isEmpty() || combo->itemText(combo->currentIndex()) == text) return;
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  });
}

void FillRecentPlacesCombo(QComboBox* combo) {
  if (!combo) return;
  PickPlacesOnlyFromTheList(combo);
  const QString kept = combo->currentText();
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& name : RememberedPlaceNames()) combo->addItem(QString::fromStdString(name));
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(kept);
}

}  // namespace hy
