#pragma once
// The full interpretation report of the current chart or chart pair: which text categories it holds
// and, for a pair, the two persons' genders. It then writes the document and opens it in the word
// processor (view) or keeps it as a plain-text file where the user chooses (export).
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace hy {

class IntPrint : public QDialog {
 public:
  explicit IntPrint(QWidget* parent = nullptr);

  // Captions and gender frames for the current chart pair and InterpReportView.
  void Prepare();
  // Boxes 5..8 follow boxes 2 and 4.
  void ApplyEnabling();
  void OkClicked();

  std::array<QCheckBox*, 9> CheckCat{};  // [1..8]
  std::array<QGroupBox*, 3> frmGender{};  // [1..2]
  std::array<QRadioButton*, 2> optGender1{};
  std::array<QRadioButton*, 2> optGender2{};
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  void View();
  void Export();
  void SaveCategories();
  bool WriteReport(const std::string& path, bool rich, std::string& document);
  void GenderClicked(int person, int index);
};

// The one dialog (made on first use) and its removal (tests).
IntPrint& TheIntPrint(QWidget* parent = nullptr);
bool IntPrintExists();
void DestroyIntPrint();

// The export's file choice; installable so that tests answer it. Empty: cancelled.
using ExportPathChooser = std::function<std::string(QWidget* parent, const std::string& folder)>;
void SetExportPathChooser(ExportPathChooser chooser);
// How the dialog is shown modally; installable so that tests work it. Unset: exec().
using IntPrintRunner = std::function<void(IntPrint& dialog)>;
void SetIntPrintRunner(IntPrintRunner runner);
// Prepares the dialog for the current selection and shows it modally.
void RunIntPrint(QWidget* parent);

}  // namespace hy
