#pragma once
// "Unsaved Charts": shown by the shut-down when calculated charts were never saved. It lists them,
// saves any selection into one chart file, discards them all, or cancels the exit.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace hy {

// Asks for a chart file to save into (folder and proposed name given); empty when cancelled.
// The default opens a file dialog; tests install their own.
using ChartFileChooser =
    std::function<std::string(QWidget* parent, const std::string& folder, const std::string& proposed_name)>;
void SetChartFileChooser(ChartFileChooser chooser);
// The chosen file; a name typed without an extension gets the chart-file format's (".HYcht").
std::string ChooseChartFile(QWidget* parent, const std::string& folder, const std::string& proposed_name);
// The rule ChooseChartFile applies to what was typed: an existing file is taken as it is.
std::string WithChartFileExtension(const std::string& chosen);

class UnsavedChartsDialog : public QDialog {
  Q_OBJECT

 public:
  // `chart_ids`: the unsaved charts, in list order.
  UnsavedChartsDialog(const std::vector<int>& chart_ids, QWidget* parent = nullptr);
  ~UnsavedChartsDialog() override;

  // True when the user cancelled the exit (Cancel, Escape or the close box).
  bool Cancelled() const { return cancelled_; }
  // The chart file the charts are saved into.
  std::string TargetPath() const { return target_folder_ + target_name_; }
  int RowCount() const;

  void reject() override;

 private:
  void UpdateSaveFrame();
  void OnFile();
  void OnSave();
  void OnDiscardAll();
  void OnCancel();
  bool ChooseTarget(bool new_current_file);
  bool TargetExists() const;
  // The target is a chart file this program could not read.
  bool TargetRefused() const;

  QTreeWidget* list_ = nullptr;
  QGroupBox* frame_ = nullptr;
  QLabel* lbl_file_ = nullptr;
  QPushButton* btn_save_ = nullptr;
  QPushButton* btn_discard_ = nullptr;
  std::string target_name_;
  std::string target_ext_;
  std::string target_folder_;
  bool cancelled_ = false;
  bool created_once_ = false;
};

}  // namespace hy
