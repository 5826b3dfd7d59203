#include "halcyra/foundation/ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

void SaveImageDialog(QWidget* parent, std::string& name, bool& cancelled) {
  cancelled = false;
  const ImageOutputOptions& options = ImageOutput();
  const auto format = ImageSaveFormatFor(options.format, options.metafile_extension);

  QFileDialog dialog(parent, QStringLiteral("Save Image to File As..."),
                     QString::fromStdString(FolderPath(kFolderReports)),
                     format ? QString::fromStdString(format->filter) : QStringLiteral("All Files (*)"));
  dialog.setObjectName("SaveImageDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (format) {
    dialog.setDefaultSuffix(QString::fromStdString(format->extension));
    dialog.selectFile(QString::fromStdString(FileNamePart(ProposedImageName(name, format->extension))));
  } else if (!name.empty()) {
    dialog.selectFile(QString::fromStdString(FileNamePart(name)));
  }

  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      cancelled = true;
      return;
    }
    const std::string chosen = dialog.selectedFiles().constFirst().trimmed().toStdString();
    if (FileExists(chosen) && IsReadOnly(chosen)) {
      ShowMessage(chosen + "\r\nThis file is set to read-only.\r\nTry again with a different file name.",
                  kMbIconExclamation, "Save Image to File As...");
      continue;
    }
    SetFolderPath(kFolderReports, JoinPath(FolderPart(chosen), "/"));
    name = chosen;
    return;
  }
}

bool SelectBackgroundGraphic(QWidget* parent, std::string& file_name, bool more_types) {
  // PNG is offered beside the old picture types, being the common picture format here; metafiles
  // are not, as no picture reader of this system plays them.
  QString patterns = QStringLiteral("*.bmp *.rle *.gif *.jpg *.jpeg *.png");
  if (more_types) patterns += QStringLiteral(" *.ico");
  QFileDialog dialog(parent, QStringLiteral("Select Graphic..."));
  dialog.setObjectName("SelectBackgroundGraphic");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Graphics files (") + patterns + QStringLiteral(")"));
  if (!file_name.empty()) {
    dialog.setDirectory(QString::fromStdString(FolderPart(file_name)));
    dialog.selectFile(QString::fromStdString(FileNamePart(file_name)));
  } else {
    dialog.setDirectory(QString::fromStdString(FolderPath(kFolderReports)));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // The path is kept as typed: file names here are case-sensitive.
  file_name = dialog.selectedFiles().constFirst().trimmed().toStdString();
  return true;
}

std::string FirstFilterExtension(const std::string& filter) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9_]+)")).match(QString::fromStdString(filter));
  return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& folder,
                            const std::string& name, const std::string& filters, std::string* chosen_filter,
                            bool confirm_overwrite, bool add_extension) {
  // A bare name would otherwise land in whatever folder the program was started from.
  const bool own_folder = name.find('/') != std::string::npos;
  const std::string start_folder = own_folder ? FolderPart(name) : folder;
  QFileDialog dialog(parent, QString::fromStdString(caption), QString::fromStdString(start_folder),
                     QString::fromStdString(filters));
  dialog.setObjectName("SaveFileDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirm_overwrite);
  if (chosen_filter && !chosen_filter->empty()) dialog.selectNameFilter(QString::fromStdString(*chosen_filter));
  // The dialog adds the default suffix before it asks about overwriting, so the question names
  // the file that will really be written.
  const auto take_suffix = [&dialog, add_extension](const QString& filter) {
    if (add_extension) dialog.setDefaultSuffix(QString::fromStdString(FirstFilterExtension(filter.toStdString())));
  };
  take_suffix(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, take_suffix);
  const std::string proposed = own_folder ? FileNamePart(name) : name;
  if (!proposed.empty()) dialog.selectFile(QString::fromStdString(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  if (chosen_filter) *chosen_filter = dialog.selectedNameFilter().toStdString();
  return dialog.selectedFiles().constFirst().toStdString();
}

std::string BrowseForFolder(QWidget* owner, const std::string& title, std::int32_t flags, int root_folder,
                            bool allow_new_folder) {
  (void)flags;
  std::string start = GetSpecialFolder(root_folder);
  if (start.empty()) start = QDir::homePath().toStdString();
  QFileDialog::Options dialog_options = QFileDialog::ShowDirsOnly;
  if (!allow_new_folder) dialog_options |= QFileDialog::ReadOnly;
  return QFileDialog::getExistingDirectory(owner, QString::fromStdString(title), QString::fromStdString(start),
                                           dialog_options)
      .toStdString();
}

}  // namespace hy
