#include "halcyra/pages/ui/pages_install.h"

#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/pages/ui/page_browser.h"

namespace hy {
namespace {

int LongestName(const std::vector<std::string>& names, int fallback) {
  const int n = MaxStringLength(names);
  return n > 0 ? n : fallback;
}

}  // namespace

std::string& CurrentPagePath() {
  static std::string path;
  return path;
}

void InstallChartPages() {
  AddLateStartupStep([] {
    const ProgramTablesRecord& t = ProgramTables();
    ResetPageObjectTypes();
    PageObjectTypes().CreateTypes(LongestName(t.ElementNames, 5), LongestName(t.ModeNames, 8),
                                  LongestName(t.RayNames, 7));
    CurrentPagePath() = FolderPath(kFolderProgram) + "uni.pag";
    // The single-chart page drawn last in the previous run (a double-click on the chart list may
    // show charts on it); only a page file name of the program's or the user's pages is taken.
    const std::string last = ReadMainSetting("LastUniPage", "");
    const std::string name = FileNamePart(last);
    std::string page = FolderPath(kFolderProgram) + "uni.pag";
    for (const std::string& folder : {FolderPath(kFolderPages), FolderPath(kFolderProgram)}) {
      if (!name.empty() && FolderPart(last) + "/" == folder && FileExists(folder + name)) page = folder + name;
    }
    LastSingleChartPage() = page;
  });
  // The page objects' definitions for the page designer, which the main window does not read.
  AddAfterFirstWindowStep([] { WriteObjectDefinitionFiles(); });
  PageBrowserOpener() = [](int chart_filter, const std::string& current, bool user_only, const std::string& tag,
                            bool show_apply, QWidget* parent) {
    return RunPageBrowser(chart_filter, current, user_only, tag, show_apply, parent);
  };
}

}  // namespace hy
