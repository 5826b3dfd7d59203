#pragma once
// "Import Charts and Settings" (`frmImport`): charts and user files brought in from another
// user-files folder ("Other location...", the one source on this system), with the same-name
// choice and chart-file merging. Utilities > "&Import Charts and Settings...".
#include <QDialog>

#include "halcyra/foundation/ui/one_run_at_a_time.h"
#include "halcyra/userfiles/import_files.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hy {

class ImportDialog : public QDialog {
 public:
  explicit ImportDialog(QWidget* parent = nullptr);
  // The folder dialog for "Other location..." (opened at once when the dialog first shows).
  void ChooseSource();
  // The Import button: false when nothing was imported (nothing ticked, no source).
  bool Import();
  void TickAll(bool on);
  const ImportSource& Source() const { return source_; }

  QListWidget* List1 = nullptr;
  QListWidget* lstWhatToImport = nullptr;
  QRadioButton* optExisting[4] = {};
  QCheckBox* MergeCharts = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnNone = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FillItems(int last_item);
  ImportSource source_;
  bool chosen_once_ = false;
  OneRunAtATime work_;
};

// Opens the dialog modally (the Utilities menu entry).
void ShowImportDialog(QWidget* parent);

}  // namespace hy
