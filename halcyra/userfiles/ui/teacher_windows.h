#pragma once
// The teacher settings commands of the Utilities menu and their chart choice ("Select Files",
// `frmFileSelLv`). The packing, checking and unpacking are halcyra/userfiles/teacher_package.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class QPushButton;

namespace hy {

// "Select Files": the chart files of the Charts folder with check boxes, none ticked.
class FileSelectWindow : public QDialog {
 public:
  explicit FileSelectWindow(QWidget* parent = nullptr);
  // The ticked file names in list order.
  std::vector<std::string> Ticked() const;
  QTreeWidget* lvFiles = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void done(int result) override;
};

// "Teacher - &Create Settings...": asks, takes the teacher's name and the charts, packs the package
// and says where it is (or why it could not be made).
void CreateTeacherSettingsCommand(QWidget* parent);
// "&Load Teacher Settings...": the package chosen, any loaded teacher settings removed, the package
// loaded and the teacher's files switched on. True when the teacher settings are now in use.
bool LoadTeacherSettingsCommand(QWidget* parent);
// "Re&move Teacher Settings...": back to the own files, the teacher folder deleted. `quiet` leaves
// out the closing message (the load command removes an earlier package first).
bool RemoveTeacherSettingsCommand(QWidget* parent, bool quiet = false);

// Answers the package file dialog instead of the user (tests): the chosen path, "" for Cancel.
using TeacherPackageAnswer = std::function<std::string(const std::string& start_folder)>;
void SetTeacherPackageAnswer(TeacherPackageAnswer answer);
// Runs the modal chart choice instead of the user (tests).
using FileSelectAnswer = std::function<void(FileSelectWindow&)>;
void SetFileSelectAnswer(FileSelectAnswer answer);

}  // namespace hy
