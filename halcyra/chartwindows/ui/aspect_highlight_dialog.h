#pragma once
// "Aspect Highlighting & Filtering": a floating panel that edits how aspect lines are thickened by
// the tightness of their orbs and which aspects are hidden. Apply (or any filter change with Auto
// Apply on) puts the working copies into the program's settings and redraws the shown charts.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class AspectHighlightDialog;
}

namespace hy {

struct AspectHighlightFilter {
  int HighlightAlgorithm = 0;
  int Multiplier = 7;
  std::vector<double> BandOrb;
  std::vector<int> BandMultiplier;
  bool DrawConjunction = false;
  bool UseAppSepLineStyle = false;
  int FilterAlgorithm = 0;
  int Percent = 50;
  double MaxOrb = 3;
  int Harmonic = 2;
  int Aspect = 2;
  int AspectPattern = 1;
  int Point = 3;
  int AppSep = 0;
  bool AutoApply = true;
  bool AutoReset = true;
};
// The settings records as the main settings hold them, and back.
AspectHighlightFilter ReadAspectHighlightFilter();
void StoreAspectHighlightFilter(const AspectHighlightFilter& s);

class AspectHighlightDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AspectHighlightDialog(QWidget* parent = nullptr);
  ~AspectHighlightDialog() override;

  const AspectHighlightFilter& Working() const { return work_; }
  void Apply();
  // The text of a band line ("Orb < 1°00'     LineWidth = 6").
  static std::string BandLine(double orb, int multiplier);
  void AddBand();
  void DeleteBand();
  // A band's orb typed in: kept between its neighbours.
  void SetBandOrb(int band, double orb);

 protected:
  void done(int result) override;

 private:
  void ChooseType(int type);
  void ChooseFilter(int type);
  void FillBands();
  void ShowBand(int band);
  void FilterChanged();

  std::unique_ptr<Ui::AspectHighlightDialog> ui_;
  AspectHighlightFilter work_;
  bool loading_ = true;
};

// Shows the one panel of the run beside its caller, without waiting.
void ShowAspectHighlightDialog(QWidget* parent);

}  // namespace hy
