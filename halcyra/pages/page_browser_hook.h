#pragma once
// The page browser as other features' windows open it (the preferences' View menu pages), installed
// by the pages' windows at start-up.
#include <functional>
#include <string>

class QWidget;

namespace hy {

// Shows the browser modally; returns the full path of the page last applied, or empty text.
using PageBrowserRunner =
    std::function<std::string(int chart_filter, const std::string& current_page_path, bool user_pages_only,
                              const std::string& caller_tag, bool show_apply, QWidget* parent)>;
PageBrowserRunner& PageBrowserOpener();

}  // namespace hy
