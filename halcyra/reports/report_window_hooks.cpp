/*
 * Keeps one replaceable callback for each feature window that the report window can open. A getter
 * owns a function-local static and returns a reference to it; the matching setter moves a new
 * function into that same object, so the latest installation wins. An empty function means nothing
 * is installed, and calling it would throw std::bad_function_call, so test it first.
 */
#include "halcyra/reports/report_window_hooks.h"

#include <utility>

namespace hy {

// The static is built on the first call, so it also exists for a setter that runs during another
// file's static initialisation.
std::function<void(QWidget*)>& ReportSuperimpositionOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

void SetReportSuperimpositionOpener(std::function<void(QWidget* parent)> opener) {
  ReportSuperimpositionOpener() = std::move(opener);
}

std::function<void(QWidget*)>& ReportColourSchemeOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

void SetReportColourSchemeOpener(std::function<void(QWidget* parent)> opener) {
  ReportColourSchemeOpener() = std::move(opener);
}

std::function<void(QWidget*)>& ReportAspectHighlightOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

void SetReportAspectHighlightOpener(std::function<void(QWidget* parent)> opener) {
  ReportAspectHighlightOpener() = std::move(opener);
}

std::function<void(QWidget*)>& ReportFontsOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

void SetReportFontsOpener(std::function<void(QWidget* parent)> opener) { ReportFontsOpener() = std::move(opener); }

FirdariaInterpsOpener& ReportFirdariaInterpsOpener() {
  static FirdariaInterpsOpener opener;
  return opener;
}
void SetReportFirdariaInterpsOpener(FirdariaInterpsOpener opener) { ReportFirdariaInterpsOpener() = std::move(opener); }

std::function<void(QWidget*)>& ReportPatternsOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

void SetReportPatternsOpener(std::function<void(QWidget* parent)> opener) { ReportPatternsOpener() = std::move(opener); }

}  // namespace hy
