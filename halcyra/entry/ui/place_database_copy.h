#pragma once
// "Copy Selected Places": copies the places selected in the Place Database to another place file.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace hy {

class PlaceCopyDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PlaceCopyDialog(QWidget* parent = nullptr);
  // Lists the place files of the Places folder and chooses the first.
  void Refresh();
  void FileChosen();
  void OkClicked();
  void CreateClicked();

  QListWidget* File1 = nullptr;
  QLabel* FromLabel = nullptr;
  QPushButton* btnCreate = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the copy dialog modally for the Place Database's selection.
void ShowPlaceCopyDialog();

}  // namespace hy
