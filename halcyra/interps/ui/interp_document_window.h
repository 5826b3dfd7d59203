#pragma once
// The program's own view of an interpretation document (rich text or plain text), shown when no
// word processor could open it, with the commands to open it in one, save a copy or print it.
#include <QWidget>

#include <string>

class QPushButton;
class QTextBrowser;

namespace hy {

class frmInterpDocument : public QWidget {
 public:
  explicit frmInterpDocument(QWidget* parent = nullptr);

  // Shows the document (rich text when `rich`) that was saved as `file_name`. `kind` names what it
  // is in the Save As and print captions ("Save Receipt As").
  void ShowDocument(const std::string& title, const std::string& document, bool rich, const std::string& file_name,
                    const std::string& kind = "Interpretations");
  QTextBrowser* Text() const { return text_; }

 private:
  void SaveAs();
  void Print();

  QTextBrowser* text_;
  QPushButton* btnWordProcessor_;
  QPushButton* btnSaveAs_;
  QPushButton* btnPrint_;
  QPushButton* btnClose_;
  std::string document_;
  std::string kind_ = "Interpretations";
  std::string file_name_;
  bool rich_ = true;
};

// The one document window (made on first use), and its removal (tests).
frmInterpDocument& TheInterpDocument(QWidget* parent = nullptr);
bool InterpDocumentExists();
void DestroyInterpDocument();

}  // namespace hy
