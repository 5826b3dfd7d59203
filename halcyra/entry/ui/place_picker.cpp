/*
 * Shows a list of countries or places from the atlas and lets the user choose one. The request and
 * the answer both travel through the shared AtlasPick state: the caller sets the mode and names
 * before building the dialog, then calls Fill, and reads the choice after the dialog closes.
 * Moving through the list updates the details line and may switch the atlas to the entry's
 * country. The choice holds atlas indexes and not list rows.
 */
#include "halcyra/entry/ui/place_picker.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QLabel>
#include <QHeaderView>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"

namespace hy {

// One state for the whole program, made on the first call. A second picker would overwrite the
// request and answer of the first.
AtlasPickState& AtlasPick() {
  static AtlasPickState state;
  return state;
}

// Empty until someone sets it; OnChangeState tests for that before calling.
std::function<void(const std::string&)>& AtlasPlacePicker::ChangeStateHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// Headings, caption and the state button are fixed here from the mode, so the mode must be set
// before construction. Later methods read it again, so it must not change while the dialog is
// open.
AtlasPlacePicker::AtlasPlacePicker(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AtlasPlace"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lstPlaces"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setSectionsMovable(false);
  list_->header()->setSectionResizeMode(QHeaderView::Interactive);
  list_->header()->setStretchLastSection(true);
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("lblLatLong"));
  select_ = new QPushButton(tr("&Select"), this);
  select_->setObjectName(QStringLiteral("btnOK"));
  select_->setDefault(true);
  cancel_ = new QPushButton(tr("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  state_ = new QPushButton(tr("Change S&tate..."), this);
  state_->setObjectName(QStringLiteral("btnState"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  buttons->addWidget(state_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(details_);
  layout->addLayout(buttons);

  const int mode = AtlasPick().mode;
  if (mode == kPickPlaces) list_->setHeaderLabels({tr("Place"), tr("County or Province")});
  else list_->setHeaderLabels({tr("Country or State")});
  if (mode == kPickCountries) {
    setWindowTitle(tr("Select Country or State"));
    // Changing the state makes no sense while a country or state is itself being chosen.
    state_->setVisible(false);
  } else if (mode == kPickPlaces) {
    setWindowTitle(tr("Select Place in ") + QString::fromStdString(AtlasPick().country));
  } else if (mode == kPickCountriesForPlace) {
    setWindowTitle(tr("Select Country or State for \"") + QString::fromStdString(AtlasPick().place) + "\"");
    state_->setVisible(false);
  } else {
    setWindowTitle(tr("Places"));
  }

  // Clearing the list leaves no current item; that becomes row -1, which OnHighlight ignores.
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { OnHighlight(current ? list_->indexOfTopLevelItem(current) : -1); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnSelect(); });
  resize(460, 380);
  connect(select_, &QPushButton::clicked, this, &AtlasPlacePicker::OnSelect);
  connect(cancel_, &QPushButton::clicked, this, &AtlasPlacePicker::reject);
  connect(state_, &QPushButton::clicked, this, &AtlasPlacePicker::OnChangeState);
}

void AtlasPlacePicker::Fill(const AtlasList& list) {
  list_->clear();
  bool spans_countries = false;
  for (const AtlasListEntry& e : list.entries) {
    auto* item = new QTreeWidgetItem(list_);
    // The text before the tab is the name and the rest the second column: "Perth\tWA" gives
    // "Perth" and "WA". Without a tab the whole text goes into the first column.
    const auto tab = e.text.find('\t');
    item->setText(0, QString::fromStdString(e.text.substr(0, tab)));
    if (tab != std::string::npos) item->setText(1, QString::fromStdString(e.text.substr(tab + 1)));
    // Each item carries its atlas index and its country's index, so a choice does not depend on
    // the row. A negative country index means the country now selected in the atlas.
    item->setData(0, Qt::UserRole, e.index);
    item->setData(0, Qt::UserRole + 1, e.list_index);
    if (e.list_index >= 0 && e.list_index != atlas::TheAtlas().SelectedCountry()) spans_countries = true;
  }
  if (spans_countries) list_->setHeaderLabels({tr("Place"), tr("County or Province, Country or State")});
  // The caption names the country the list holds, which is not always the one asked for (a list of
  // similar names found in another country, a typed place without a country).
  if (AtlasPick().mode == kPickPlaces && !list.entries.empty()) {
    const atlas::Atlas& a = atlas::TheAtlas();
    // Has to be worked out before an item is highlighted below, because highlighting can change
    // the selected country that negative indexes refer to.
    auto country_of = [&a](const AtlasListEntry& e) { return e.list_index >= 0 ? e.list_index : a.SelectedCountry(); };
    const int first = country_of(list.entries.front());
    const bool one_country = std::all_of(list.entries.begin(), list.entries.end(),
                                         [&](const AtlasListEntry& e) { return country_of(e) == first; });
    // Entries from several countries get the plain caption; a single country without a name keeps
    // the caption set by the constructor.
    const std::string shown = one_country ? a.CountryAt(first) : std::string();
    if (!shown.empty()) setWindowTitle(tr("Select Place in ") + QString::fromStdString(shown));
    else if (!one_country) setWindowTitle(tr("Select Place"));
  }
  // Wide enough for the longest name, so that a long place does not run into its county.
  if (list_->columnCount() > 1) {
    list_->resizeColumnToContents(0);
    // Adds 16 pixels of space but stops at 300: a width of 200 becomes 216, and 290 becomes 300.
    list_->setColumnWidth(0, std::min(list_->columnWidth(0) + 16, 300));
  }
  const int count = list_->topLevelItemCount();
  // The highlight counts from 1, so 1 is row 0; a value outside the list selects nothing. With 9,
  // row 8 is made current and row 4 is scrolled to the top, which puts row 8 on the fifth line.
  if (list.highlight >= 1 && list.highlight <= count) {
    list_->setCurrentItem(list_->topLevelItem(list.highlight - 1));
    // The highlighted entry is the fifth visible line when it lies further down.
    if (list.highlight > 5)
      list_->scrollToItem(list_->topLevelItem(list.highlight - 5), QAbstractItemView::PositionAtTop);
  }
}

void AtlasPlacePicker::OnHighlight(int row) {
  if (row < 0) return;
  const int i = list_->topLevelItem(row)->data(0, Qt::UserRole).toInt();
  atlas::Atlas& a = atlas::TheAtlas();
  const int list_index = list_->topLevelItem(row)->data(0, Qt::UserRole + 1).toInt();
  // Must come before the lookups below, which read the entry's index within the selected country.
  if (list_index >= 0) a.SetCountryByIndex(list_index);
  const int mode = AtlasPick().mode;
  if (mode == kPickPlaces) {
    atlas::PlaceFields f{};
    // Without data for the place, the details line keeps its earlier text.
    if (!a.DataFields(i, f)) return;
    const std::string name = StripLigatures(a.CityAt(i));
    // Only the last three digits give the county: 12034 means county 34.
    const std::string county = StripLigatures(a.CountyName(f[0] % 1000));
    const std::string first = county.empty() ? name : name + ", " + county;
    // The coordinates are in seconds of arc: 122400 / 3600 is 34 degrees.
    details_->setText(QString::fromStdString(first + "\r\n" + FormatLatitude(f[1] / 3600.0) + "  " +
                                             FormatLongitude(f[2] / 3600.0)));
  } else if (mode == kPickCountries || mode == kPickCountriesForPlace) {
    details_->setText(QString::fromStdString(a.CountryAt(i)));
  }
}

// Clears the old answer first, so an empty list or no current item leaves no choice. The dialog is
// accepted even then, so the caller must test the choice and not just the result code.
void AtlasPlacePicker::OnSelect() {
  AtlasPick().choice.reset();
  AtlasPick().choice_list = -1;
  QTreeWidgetItem* item = list_->currentItem();
  if (list_->topLevelItemCount() > 0 && item) {
    AtlasPick().choice = item->data(0, Qt::UserRole).toInt();
    AtlasPick().choice_list = item->data(0, Qt::UserRole + 1).toInt();
    // In these modes the first column is the country name itself; when picking a place, the
    // requested country is left alone.
    if (AtlasPick().mode == kPickCountries || AtlasPick().mode == kPickCountriesForPlace)
      AtlasPick().country = item->text(0).toStdString();
  }
  done(QDialog::Accepted);
}

// Escape and closing the window also arrive here in QDialog, so each of these ways out drops the
// choice. The country index is not reset, so it means something only together with a choice.
void AtlasPlacePicker::reject() {
  AtlasPick().choice.reset();
  QDialog::reject();
}

// Puts the window under the field, or above it when the screen has no room below. With the
// screen's bottom at 1079, a field from 780 to 800 and a window 380 high, 800 + 380 passes the
// bottom, so the top goes to 780 - 380 = 400. A missing or hidden field leaves the position alone.
void AtlasPlacePicker::PlaceBelow(const QWidget* field) {
  if (!field || !field->isVisible()) return;
  QPoint at = field->mapToGlobal(QPoint(0, field->height()));
  const QScreen* screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    // Before the window is first shown its frame size may not be known, so the larger of the two
    // sizes is taken.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // Above the field when there is no room below it.
    if (at.y() + size.height() > room.bottom()) at.setY(field->mapToGlobal(QPoint(0, 0)).y() - size.height());
    // std::clamp needs an upper limit not below the lower one; the inner max ensures that when the
    // window is wider than the screen, and the left edge then wins.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
  }
  move(at);
}

void AtlasPlacePicker::OnChangeState() {
  // Closes this picker and clears its choice before the handler runs, so a picker opened by the
  // handler starts from a state without an old answer.
  reject();
  if (ChangeStateHandler()) ChangeStateHandler()(AtlasPick().country);
}

}  // namespace hy
