#pragma once
// The ephemeris generator's two windows: the dialog that chooses period, step, items and points,
// and the viewer that shows the table being made, stops it, prints it and exports it.
#include <QDialog>
#include <QWidget>

#include "halcyra/calendar/ephemeris_generator.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace hy {

class EphemerisViewer : public QWidget {
 public:
  explicit EphemerisViewer(QWidget* parent = nullptr);
  // Shows the table made so far (rows are added while it grows).
  void ShowTable(const EphemerisTable& table);
  // The run's state: Stop while generating, export and print only after.
  void SetRunning(bool running);
  void SetProgress(int percent);
  bool StopRequested() const { return stop_requested_; }
  void ClearStop() { stop_requested_ = false; }
  const EphemerisTable& Table() const { return table_; }

  // Export to a chosen file; `path` empty asks for it.
  void ExportTo(const std::string& path);
  // Prints the table on `printer` in column bands; `confirm` asks before two or more pages.
  // False when declined or when the printer could not be used (`error` says why).
  bool PrintEphem(QPrinter& printer, bool confirm, bool& cancelled, std::string& error);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Print();
  EphemerisTable table_;
  QTableWidget* grid_ = nullptr;
  QProgressBar* completed_ = nullptr;
  QPushButton* dump_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* quit_ = nullptr;
  bool running_ = false;
  bool stop_requested_ = false;
  bool close_pending_ = false;
};

class EphemerisGeneratorDialog : public QDialog {
 public:
  explicit EphemerisGeneratorDialog(QWidget* parent = nullptr);
  EphemerisSettings Settings() const;
  void Start();
  bool Running() const { return running_; }
  // The controls as the stored settings give them (each opening after Quit).
  void Restore() { Load(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void ChoosePoints(QLineEdit* box, int sub_kind);
  QLineEdit *start_date_, *start_time_, *end_date_, *end_time_, *frequency_, *zone_, *points_, *extras_;
  QComboBox *units_, *zodiac_;
  QCheckBox* items_[7];
  QRadioButton *geo_, *helio_, *true_node_, *mean_node_, *minutes_, *seconds_, *zodiacal_, *decimal_;
  QPushButton* start_ = nullptr;
  bool running_ = false;
};

// The program-wide windows, made on first use.
EphemerisGeneratorDialog& EphemerisGenerator();
EphemerisViewer& EphemerisView();
// Dynamic > Ephemeris Generator: the dialog, shown modeless.
void ShowEphemerisGenerator(QWidget* parent);
// Prints through the print dialog: the one place the viewer's printout meets the printer choice.
void PrintEphemerisWithDialog(EphemerisViewer& viewer);

}  // namespace hy
