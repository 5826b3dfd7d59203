// Cyclorin: edits the wheel and dial designs that Halcyra draws its charts with.
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "plattera/editor/editor_shared.h"

int main(int argc, char** argv) {
  hy::EditorStart start;
  start.Title = "Cyclorin";
  start.HelpPage = "cyclorin.html";
  start.SingleInstance = false;
  start.ShowMainWindow = [](const std::vector<std::string>& arguments) -> QWidget* {
    hy::InitWheelEditorGlobals();
    auto* window = new hy::WheelWindow(hy::ParseEditorCommandLine(arguments).File);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
  };
  return hy::Main(argc, argv, start);
}
