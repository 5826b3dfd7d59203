#include "halcyra/foundation/ui/print_wait.h"

#include <QFontMetrics>

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/ui/typed_number_box.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/output_messages.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/window_lifetime.h"

namespace hy {

namespace {

PdfPathAsker& PdfAsker() {
  static PdfPathAsker asker;
  return asker;
}

constexpr const char* kQueueCaption = "Print Queue Items";

std::unique_ptr<PrintWait>& Instance() {
  static std::unique_ptr<PrintWait> instance;
  return instance;
}
}  // namespace

void SetPdfPathAsker(PdfPathAsker asker) { PdfAsker() = std::move(asker); }

bool& NoPrinterNoticeGiven() {
  static bool given = false;
  return given;
}

// Where a printout goes when no printer is set up: a PDF file the user names, or nothing.
std::string AskPdfPath(QWidget* parent, const std::string& kind) {
  // Said once a run: without it the file dialog appears, a moment after Print, with no reason given.
  if (!NoPrinterNoticeGiven()) {
    NoPrinterNoticeGiven() = true;
    ShowMessage("No printer is installed, so the printout goes to a PDF file instead.\r\n\r\n"
                "Choose the name and folder of the file in the window that follows.",
                kMbOk | kMbIconInformation, "Print");
  }
  const std::string suggested = FolderPath(kFolderReports) + PrintDocumentName(kind) + ".pdf";
  std::string path = PdfAsker() ? PdfAsker()(parent, suggested)
                                : AskSaveFileName(parent, "Print to PDF File", FolderPath(kFolderReports),
                                                  suggested, "PDF files (*.pdf)");
  // A name typed without an extension still makes a file that opens as a PDF.
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!name.empty() && name.find('.') == std::string::npos) path += ".pdf";
  return path;
}

std::string& PrintCaller() {
  static std::string caller;
  return caller;
}

PrintWait::PrintWait(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintWait");
  setWindowTitle("Print");
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  // Alt+P is "&Print"'s.
  auto* copies_label = new QLabel("C&opies:", this);
  copies_label->setObjectName("lblCopies");
  // A typed number below 1 gives 1, above 99 gives 99.
  copies_ = new TypedNumberBox([](const std::string& typed) {
    return static_cast<int>(std::clamp(RoundHalfEven(TypedLeadingNumber(typed)), 1.0, 99.0));
  }, this);
  copies_->setObjectName("txtCopies");
  copies_->setRange(1, 99);
  copies_->CorrectAsTyped();
  copies_->setMinimumWidth(copies_->fontMetrics().horizontalAdvance("999") + 36);
  copies_label->setBuddy(copies_);
  top->addWidget(copies_label);
  top->addWidget(copies_);
  top->addSpacing(16);
  colour_ = new QRadioButton("Color/&GreyScale", this);
  colour_->setObjectName("optColor0");
  black_ = new QRadioButton("&Black Only", this);
  black_->setObjectName("optColor1");
  top->addWidget(colour_);
  top->addWidget(black_);
  top->addStretch();
  layout->addLayout(top);

  message_ = new QLineEdit(kPrintPrompt, this);
  message_->setObjectName("Text1");
  message_->setReadOnly(true);
  layout->addWidget(message_);

  auto* frame = new QGroupBox("Print Status", this);
  frame->setObjectName("Frame3D1");
  auto* frame_layout = new QVBoxLayout(frame);
  status_ = new QLabel(frame);
  status_->setObjectName("Status");
  status_->setMinimumHeight(status_->fontMetrics().height() + 4);
  frame_layout->addWidget(status_);
  layout->addWidget(frame);

  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton("&Print", this);
  print_->setObjectName("OKButton");
  print_->setDefault(true);
  queue_ = new QPushButton("&Queue...", this);
  queue_->setObjectName("QueueButton");
  setup_ = new QPushButton("&Setup...", this);
  setup_->setObjectName("SetupButton");
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("CancelButton");
  for (QPushButton* b : {print_, queue_, setup_, cancel_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(print_, &QPushButton::clicked, this, &PrintWait::PrintNow);
  connect(queue_, &QPushButton::clicked, this, &PrintWait::QueueJob);
  connect(setup_, &QPushButton::clicked, this, &PrintWait::Setup);
  connect(cancel_, &QPushButton::clicked, this, &PrintWait::CancelPressed);
  // The chosen option's caption is bold, however it was chosen: by a click, or by Setup... following
  // the printer.
  BoldWhileChecked(colour_);
  BoldWhileChecked(black_);
  connect(colour_, &QRadioButton::toggled, this, [this] { SelectColourMode(false); });
  SetPrintStatusSink([this](const std::string& text) { ShowStatus(text); });
  SelectColourMode(true);
}

PrintWait::~PrintWait() { SetPrintStatusSink({}); }

void PrintWait::SetRequest(const PrintRequest& request) {
  request_ = request;
  PrintCaller() = request.caller;
  setWindowTitle(QString::fromStdString(request.caption));
  // Wide enough for its caption in the title bar (the window manager's buttons take about as much
  // again as the text's own width at the title font).
  QFont title_font = font();
  title_font.setBold(true);
  setMinimumWidth(std::max(minimumWidth(), QFontMetrics(title_font).horizontalAdvance(windowTitle()) + 150));
  queue_->setEnabled(static_cast<bool>(request.queue));
  SetMessage(request.prompt);
  printed_ = false;
}

int PrintWait::Copies() const { return copies_->TypedValue(); }
void PrintWait::SetCopies(int copies) { copies_->setValue(copies); }

void PrintWait::SelectColourMode(bool from_printer) {
  if (from_printer) {
    // A printer that prints only in grey (or a printer of one colour) starts on black only.
    const QPrinterInfo info(ProgramPrinter());
    bool colour = true;
    if (!info.isNull()) colour = info.supportedColorModes().contains(QPrinter::Color);
    colour_->setChecked(colour);
    black_->setChecked(!colour);
  }
  const bool black = black_->isChecked();
  PrintColourDepth() = black ? 2.0f : 16.0f;
  ProgramPrinter().setColorMode(black ? QPrinter::GrayScale : QPrinter::Color);
}

void PrintWait::ShowStatus(const std::string& text) {
  std::string shown = text;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  status_->setText(QString::fromStdString(shown));
  status_->repaint();
}

void PrintWait::SetMessage(const std::string& text) { message_->setText(QString::fromStdString(text)); }
std::string PrintWait::Message() const { return message_->text().toStdString(); }

void PlayPrintDialogSound() {
  if (SoundOption()) PlaySoundFile(FolderPath(kFolderProgram) + "sparkle.wav");
}

void PrintWait::showEvent(QShowEvent* event) {
  PlayPrintDialogSound();
  // The status box tells of the printing under way: a new showing starts it empty, so that neither
  // the prompt (shown above it) nor an earlier caller's last text stands there.
  status_->clear();
  if (!InQueueMode()) {
    SelectColourMode(false);
    copies_->setValue(1);
  }
  QDialog::showEvent(event);
}

void PrintWait::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PrintWait::EnableButtons(bool on) {
  for (QPushButton* b : {print_, setup_, cancel_}) b->setEnabled(on);
  queue_->setEnabled(on && static_cast<bool>(request_.queue));
}

namespace {

// A file printed to can be made only in a folder that can be written (and over a file that can):
// the printout never starts on a printer that cannot open its file, whatever it prints.
bool PrintFileCanBeMade(const QPrinter& printer) {
  const QString file = printer.outputFileName();
  if (file.isEmpty()) return true;
  const QFileInfo info(file);
  if (info.exists()) return info.isFile() && info.isWritable();
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() && folder.isWritable();
}

}  // namespace

void PrintWait::PrintNow() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EnableButtons(false);
  SetMessage("Please wait for printer...");
  repaint();
  bool all = true;
  int copies = Copies();
  // Printing never fails for want of a printer: without one the printout goes to a PDF file the
  // user names.
  bool to_pdf = false;
  if (!PrinterIsAvailable()) {
    const std::string path = AskPdfPath(this, request_.document_kind);
    if (path.empty()) {
      all = false;
      copies = 0;
    } else {
      ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
      ProgramPrinter().setOutputFileName(QString::fromStdString(path));
      to_pdf = true;
    }
  }
  // Each copy is a document of its own: to a file, each its own file.
  std::optional<PrintFileDocuments> files(std::in_place);
  for (int copy = 1; copy <= copies && request_.print; ++copy) {
    files->PointAt(copy);
    QPrinter* printer = SetPrinterDevice(request_.orientation, request_.document_kind);
    if (!printer) {
      ShowMessage("There is no printer to print on.", kMbOk | kMbIconExclamation, "Print");
      all = false;
      break;
    }
    if (!PrintFileCanBeMade(*printer)) {
      ShowPrinterNotOpened();
      all = false;
      break;
    }
    if (!request_.print(*printer, copy)) {
      all = false;
      break;
    }
  }
  files.reset();
  // The next printout asks again (or goes to a printer set up meanwhile).
  if (to_pdf) ProgramPrinter().setOutputFileName(QString());
  if (all) InfoBeepIfEnabled();
  printed_ = all;
  QApplication::restoreOverrideCursor();
  EnableButtons(true);
  SetMessage(request_.prompt);
  accept();
}

void PrintWait::QueueJob() {
  if (!request_.queue) return;
  const std::string prompt = PrintQueue().QueueDescription() +
                             "\r\n\r\nDo you wish to add this print job to the print queue, for printing at a later "
                             "time instead of now?";
  if (ShowMessage(prompt, kMbOkCancel | kMbIconQuestion, "Add to Print Queue?") != kIdOk) return;
  request_.queue(Copies());
  SetMessage(kPrintPrompt);
  reject();
}

void PrintWait::Setup() {
  // The printer chosen here is the program's printer for every later printout.
  QPrintDialog dialog(&ProgramPrinter(), this);
  dialog.setWindowTitle("Printer Setup");
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.exec();
  SelectColourMode(true);
}

void PrintWait::CancelPressed() {
  SetMessage(kPrintPrompt);
  if (InQueueMode()) {
    cancel_requested_ = true;
    return;
  }
  reject();
}

void PrintWait::EnterQueueMode() {
  cancel_requested_ = false;
  setWindowTitle(kQueueCaption);
  EnableButtons(false);
  cancel_->setEnabled(true);
  setModal(false);
  show();
}

void PrintWait::LeaveQueueMode() {
  hide();
  EnableButtons(true);
  SetMessage("Send output to printer now?");
}

bool PrintWait::InQueueMode() const { return windowTitle() == kQueueCaption; }

bool ShowPrintDialog(QWidget* parent, const PrintRequest& request) {
  PrintWait& dialog = ThePrintWait();
  dialog.SetRequest(request);
  // It comes up at its laid-out size (not a window's default size, with the status box stretched
  // over half the screen) and, owned by the run rather than by a window that may close, centred on
  // its caller.
  dialog.adjustSize();
  if (parent) dialog.move(parent->window()->geometry().center() - dialog.rect().center());
  dialog.setModal(true);
  // It belongs to its caller while it runs (the window manager keeps it in front of the caller and
  // returns there), and to no window afterwards.
  BelongTo(dialog, parent);
  dialog.exec();
  BelongTo(dialog, nullptr);
  return dialog.Printed();
}

PrintWait& ThePrintWait() {
  if (!Instance()) {
    Instance() = std::make_unique<PrintWait>();
    ReleaseWithRun(DestroyPrintWait);
    ReleaseWithApplication([] { Instance().reset(); });
  }
  return *Instance();
}
bool PrintWaitExists() { return static_cast<bool>(Instance()); }
void DestroyPrintWait() { Instance().reset(); }

}  // namespace hy
