#pragma once
// "Font Selection": the screen text font, the printer text font and the text size of printed
// reports. Select puts the choice into the font manager at once and writes the report size.
#include <QDialog>

#include <memory>

namespace Ui {
class FontSelectDialog;
}

namespace hy {

class FontSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FontSelectDialog(QWidget* parent = nullptr);
  ~FontSelectDialog() override;
  void Select();

 private:
  void FillFontLists();
  void ShowSample(bool printer);
  std::unique_ptr<Ui::FontSelectDialog> ui_;
};

// Opens the dialog modally (the chart windows' Fonts item).
void ShowFontSelectionDialog(QWidget* parent);

}  // namespace hy
