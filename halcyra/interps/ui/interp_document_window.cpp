#include "halcyra/interps/ui/interp_document_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrinter>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/interps/ui/word_processor.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Guarded: opened from a window, the document window belongs to it and may end with it.
QPointer<frmInterpDocument>& Instance() {
  static QPointer<frmInterpDocument> window;
  return window;
}

}  // namespace

frmInterpDocument::frmInterpDocument(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmInterpDocument");
  setWindowTitle("Interpretations");
  text_ = new QTextBrowser(this);
  text_->setObjectName("rtfDocument");
  text_->setOpenLinks(false);
  btnWordProcessor_ = new QPushButton("Open in &Word Processor", this);
  btnWordProcessor_->setObjectName("btnWordProcessor");
  btnSaveAs_ = new QPushButton("&Save As...", this);
  btnSaveAs_->setObjectName("btnSaveAs");
  btnPrint_ = new QPushButton("&Print...", this);
  btnPrint_->setObjectName("btnPrint");
  btnClose_ = new QPushButton("&Close", this);
  btnClose_->setObjectName("btnClose");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnWordProcessor_);
  buttons->addWidget(btnSaveAs_);
  buttons->addWidget(btnPrint_);
  buttons->addStretch();
  buttons->addWidget(btnClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(640, 720);
  connect(btnWordProcessor_, &QPushButton::clicked, this, [this] {
    const std::string file = file_name_;
    auto say = [file](const std::string&) {
      ShowMessage("No word processor could open " + file + ".\r\n\r\nChoose one under Preferences, or open "
                  "the file from your file manager.",
                  kMbOk | kMbIconExclamation, "Cannot View Report");
    };
    if (!OpenInWordProcessor(file, this, say)) say({});
  });
  connect(btnSaveAs_, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(btnPrint_, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
}

void frmInterpDocument::ShowDocument(const std::string& title, const std::string& document, bool rich,
                                     const std::string& file_name, const std::string& kind) {
  document_ = document;
  kind_ = kind;
  file_name_ = file_name;
  rich_ = rich;
  setWindowTitle(Q(title));
  if (rich) text_->setHtml(Q(RtfToHtml(document)));
  else text_->setPlainText(Q(document));
  QFont font("Noto Serif");
  font.setPointSize(11);
  text_->document()->setDefaultFont(font);
}

void frmInterpDocument::SaveAs() {
  const QString suffix = rich_ ? "rtf" : "txt";
  const QString target = Q(AskSaveFileName(this, "Save " + kind_ + " As", FolderPath(kFolderReports), file_name_,
                                            rich_ ? "Rich Text Documents (*.rtf)" : "Text Documents (*.txt)"));
  if (target.isEmpty()) return;
  QString path = target;
  if (QFileInfo(path).suffix().isEmpty()) path += "." + suffix;
  std::string error;
  if (!WriteFileAtomically(path.toStdString(), Utf8ToCp1252(document_), &error))
    ShowMessage("The document could not be saved:\r\n\r\n" + error, kMbOk | kMbIconExclamation, "Save " + kind_);
}

void frmInterpDocument::Print() {
  PrintRequest request("InterpDocument", "Print " + kind_, kPrintPrompt);
  request.document_kind = kind_;
  request.orientation = 1;
  request.print = [this](QPrinter& printer, int) {
    text_->print(&printer);
    return true;
  };
  ShowPrintDialog(this, request);
}

frmInterpDocument& TheInterpDocument(QWidget* parent) {
  if (!Instance()) {
    Instance() = new frmInterpDocument(parent);
    ReleaseWithRun(DestroyInterpDocument);
    static const bool released = (ReleaseWithApplication([] { DestroyInterpDocument(); }), true);
    (void)released;
  }
  return *Instance();
}
bool InterpDocumentExists() { return !Instance().isNull(); }
void DestroyInterpDocument() { delete Instance().data(); }

}  // namespace hy
