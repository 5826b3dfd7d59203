// Plattera: edits the chart-page layout files that Halcyra draws.
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_object_class.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/page_sizes.h"
#include "plattera/ui/page_form.h"

int main(int argc, char** argv) {
  hy::EditorStart start;
  start.Title = "Plattera";
  start.ShowMainWindow = [](const std::vector<std::string>& arguments) -> QWidget* {
    // The object types as the main program last wrote them; its own table when it never did.
    hy::ReadObjectDefinitions(hy::FolderPath(hy::kFolderAppDataLocal) + "objects.dfn", hy::PageObjectTypes());
    hy::ReadListColumnTables();
    auto* form = new hy::PageForm(hy::ParseEditorCommandLine(arguments));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
  };
  return hy::Main(argc, argv, start);
}
