#pragma once
// The preferences dialog: the program-wide calculation, zodiac, house, station, display, date,
// place and chart-file options on one tab each. The controls are filled from the main settings
// at the first showing in a run; later showings keep what the controls showed when the window was
// last hidden (changes abandoned with Cancel too) and only select the tab and refresh the two
// boxes set at every showing. OK copies the controls back, writes the keys the dialog owns, and
// hands the settings to the running program as a read of the settings file does. Cancel (and Esc)
// copies nothing back; what the Places tab changed took effect when it was made.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/entry/remembered_places.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

namespace hy {

class TypedNumberBox;

class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // Tab positions, as callers name them ("10": Places).
  enum Tab {
    kCalculations = 0, kProgsDirns = 1, kZodiac = 2, kHouses = 3, kPoints = 4, kViewMenu = 5, kMisc = 6,
    kCompliments = 7, kDates = 8, kInterps = 9, kPlaces = 10, kCharts = 11, kAutoRun = 12, kEphemerides = 13,
    kStations = 14, kEclipses = 15, kGlyphs = 16,
  };

  explicit PreferencesDialog(QWidget* parent = nullptr);

  // Fills every control from the settings and selects a tab (-1 or a tab not shown: the one shown
  // last in this run).
  void LoadFromSettings(int tab);
  // Every showing: selects a tab (as LoadFromSettings does) and sets the two boxes that follow the
  // settings at every showing (the tropical warning and the time-zone look-up).
  void Activate(int tab);
  // True once the controls have been filled (the first showing in the run).
  bool Loaded() const { return loaded_; }
  // The window's size, set the first time it is shown and kept for the run.
  void FitOnce();
  // The tab position shown now.
  int CurrentTab() const;
  void SelectTab(int tab);
  // Room for the largest page without scrolling, as far as the screen allows.
  QSize FittingSize() const;
  // Ctrl+Tab: the next tab, from the last to the first.
  void NextTab();

  void OkClicked();
  void CancelClicked();

  // Places tab.
  void AtlasClicked(int index);
  void RefreshIndexClicked();
  void AddFavouriteClicked();
  void DeleteFavouriteClicked();
  void SetDefaultClicked();
  void ClearRecentClicked();
  // View Menu tab: Reset to Defaults.
  void ResetViewPages();
  // Ephemerides tab: a folder chosen in the picker (empty: none). Taken only when it holds the
  // ephemeris files; it comes into force with OK.
  void ChooseEphemerisFolder(const std::string& folder);
  // AutoRun tab: a task file chosen in the picker (its title and description are shown; a file
  // that cannot be read leaves the choice as it was), and Clear.
  void ChooseAutoTask(const std::string& path);
  void ClearAutoTask();
  // The task file OK stores as "AutoFile" (empty: none).
  const std::string& AutoTaskPath() const { return auto_task_path_; }

  // Controls the tests and screenshots reach.
  QTabWidget* tabs = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  // Calculations
  QButtonGroup *optNode, *optBlackMoon, *optPOF, *optVulcan, *optMCPolar, *optRayWeight, *optVoC;
  QCheckBox *chkGeoLat, *chkParallax;
  // Progs/Dirns
  QButtonGroup* optProgDayType;
  QComboBox *cmbAngProgs, *cmbPrimaryRate, *cmbPrimaryConverse, *cmbUserProgRate, *cmbUserDirRate;
  QCheckBox* chkRelocate;
  // Zodiac
  QButtonGroup *optZodType, *optZodiac;
  QListWidget* lstZodiac;
  QComboBox* cmbUserZodiac;
  QCheckBox* chkVedicWarn;
  // Houses
  QListWidget *lstHouses, *lstHouses2;
  QButtonGroup *optHouses, *OptBaseMPHouse;
  QCheckBox *chkShowAsc, *chkShowMC;
  // Points
  QListWidget* lstPoints;
  QPushButton *btnPointsUp, *btnPointsDown, *btnPointsReset;
  // View Menu
  QTreeWidget* lstViewMenu;  // caption and page file name of each entry
  QPushButton *cmdSelPage, *btnResetView;
  // Misc
  QButtonGroup *EmailPref, *optNowPrecision, *optParanDisplay;
  QCheckBox *chkTeacher, *chkRounding, *chkMPTreeSign, *chkMPTreeOwn, *chkSound;
  // Compliments
  std::array<QLineEdit*, 6> CompText{};
  QCheckBox* chkCompliments;
  // Dates
  TypedNumberBox* txtDefCentury;
  QLabel* lblDefCenturyEnd;
  QButtonGroup* optCalendar;
  TypedNumberBox *txtYear0, *txtYear1;
  QCheckBox* chkCalendarOverride;
  // Interps
  QButtonGroup* optWP;
  QLineEdit* txtWP;
  QCheckBox* chkRTF;
  // Places
  QButtonGroup* optAtlas;
  QLabel *lblAtlasInfo, *lblDefPlace;
  QPushButton *btnAtlasRefresh, *btnAddFavPlace, *btnDelPlace, *btnSetDefPlace, *btnClearPlace;
  QListWidget* lstFavPlaces;
  QCheckBox* chkTZLookup;
  // Ephemerides
  QLabel* lblSwissEph;
  QPushButton* btnSwissEph;
  // Charts
  QCheckBox* chkAutoChartSave;
  QPushButton* btnEmailOptions;
  QButtonGroup* optChtPrompt;
  // Stations
  QButtonGroup* optStations;
  QSpinBox *UDStationDays0, *UDStationDays1, *UDStationSpeedRatio;
  QLineEdit *txtStationDegs, *txtStationSpeed;
  QCheckBox* chkStationWheel;
  // Eclipses
  QButtonGroup* optEclipse;
  // AutoRun
  QLabel *lblAutoTask, *lblAutoTaskDesc;
  QPushButton *btnTaskSel, *btnTaskClear;
  // Glyphs: Pluto 0..2, Uranus 3..4, Capricorn 5..6, Eris 7..8, Neptune 9..10, Part of Spirit 11..12.
  std::array<QRadioButton*, 13> optGlyph{};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildCalculations();
  QWidget* BuildProgsDirns();
  QWidget* BuildZodiac();
  QWidget* BuildHouses();
  QWidget* BuildPoints();
  void FillPoints(bool natural_order);
  void MovePoint(int step);
  QWidget* BuildViewMenu();
  void RefreshViewMenuList();
  void SelectViewPage();
  QWidget* BuildMisc();
  QWidget* BuildCompliments();
  QWidget* BuildDates();
  QWidget* BuildInterps();
  QWidget* BuildPlaces();
  QWidget* BuildCharts();
  QWidget* BuildEphemerides();
  QWidget* BuildStations();
  QWidget* BuildEclipses();
  QWidget* BuildAutoRun();
  QWidget* BuildGlyphs();
  void SelectAutoTask();
  void AddTab(QWidget* page, int position, const char* caption, const char* tip);

  void FillHistory(QComboBox* box, const std::vector<double>& values, int which);
  void CommitProgRate();
  void CommitDirRate();
  void CommitUserZodiac();
  void ZodiacListClicked();
  void ZodiacTypeClicked(int index);
  void StationsClicked(int index);
  void LeaveStationAngle(QLineEdit* box, double limit);
  void FillFavourites();
  void ShowDefaultPlace();

  std::vector<int> tab_positions_;
  std::array<std::string, 10> view_page_draft_;  // the View menu's page files being edited  // tab position of each page shown, in strip order
  std::vector<double> prog_history_, dir_history_, zodiac_history_;
  double draft_rate_ = 0.0;
  double draft_user_svp_ = 0.0;
  int user_zodiac_item_ = 0;
  bool index_refreshed_ = false;
  bool loaded_ = false;
  bool sized_ = false;
  std::string auto_task_path_;
  std::string chosen_ephemeris_;  // the folder OK puts in force, with its trailing separator
};

// The program's one dialog (created on first use).
PreferencesDialog& PreferencesWindow();
// Shows the dialog modally on a tab (-1: the tab shown last). Tests replace the modal run.
void ShowPreferences(QWidget* parent, int tab);
using PreferencesModalRunner = std::function<void(PreferencesDialog&)>;
void SetPreferencesModalRunner(PreferencesModalRunner runner);

// Connects the dialog to the program: Preferences > Edit Settings, toolbar button 19 and the
// main window's place panel open it.
void InstallPreferences();

}  // namespace hy
