#pragma once
// The report window's openers of other features' windows, installed by those features at start-up
// without either side including the other's windows.
#include <functional>

class QWidget;

namespace hy {

// "Multiwheel Superimposition..." of the report window's Chart Options: opens the superimposition
// options (installed by the primary directions' windows); unset, the item stays disabled.
void SetReportSuperimpositionOpener(std::function<void(QWidget* parent)> opener);
std::function<void(QWidget*)>& ReportSuperimpositionOpener();
// Chart Options > Color Scheme... opens the colour scheme window through this (the report is then
// run again in the new colours); unset, the item stays disabled.
void SetReportColourSchemeOpener(std::function<void(QWidget* parent)> opener);
std::function<void(QWidget*)>& ReportColourSchemeOpener();
// Chart Options > Aspect Highlighting & Filtering... and Fonts... open the chart windows' dialogs
// through these (the report is then written again); unset, the items stay disabled.
void SetReportAspectHighlightOpener(std::function<void(QWidget* parent)> opener);
std::function<void(QWidget*)>& ReportAspectHighlightOpener();
void SetReportFontsOpener(std::function<void(QWidget* parent)> opener);
std::function<void(QWidget*)>& ReportFontsOpener();
// "&Interps..." of a firdaria tabulation: the planetary periods interpretation document of the
// selected chart for the variant (0 standard, 1 nodal) and range (0 current, 1 with its neighbours,
// 2 lifetime); installed by the interpretations, unset the button stays disabled.
using FirdariaInterpsOpener = std::function<void(QWidget* parent, int variant, int range)>;
void SetReportFirdariaInterpsOpener(FirdariaInterpsOpener opener);
FirdariaInterpsOpener& ReportFirdariaInterpsOpener();
// "P&atterns..." of the aspect pattern analysis: the Aspect Patterns dialog on its first pattern
// (installed by the searches' windows); unset, the button stays disabled.
void SetReportPatternsOpener(std::function<void(QWidget* parent)> opener);
std::function<void(QWidget*)>& ReportPatternsOpener();

}  // namespace hy
