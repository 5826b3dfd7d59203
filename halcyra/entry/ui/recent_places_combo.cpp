#include "halcyra/entry/ui/recent_places_combo.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "halcyra/entry/place_fields.h"

namespace hy {

void FillRecentPlacesCombo(QComboBox* combo) {
  if (!combo) return;
  const QString kept = combo->currentText();
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& name : RememberedPlaceNames()) combo->addItem(QString::fromStdString(name));
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(kept);
}

}  // namespace hy
