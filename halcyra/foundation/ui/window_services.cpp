#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/date_box_steps.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"

namespace hy {
namespace {

// Marks a window that IsFormLoaded has unloaded but Qt has not deleted yet.
const char* const kUnloadedProperty = "hyUnloaded";

}  // namespace

void SetTopMost(QWidget* window, bool on) {
  if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) window->show();  // changing the flags hides a window
}

void SetFormTransparency(QWidget* window, bool on) {
  if (window) window->setWindowOpacity(on ? 192.0 / 255.0 : 1.0);
}

namespace {
ScreenInfo PrimaryScreenInTwips() {
  ScreenInfo info;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    info.width = static_cast<double>(area.width()) * ScreenTwips().x;
    info.height = static_cast<double>(area.height()) * ScreenTwips().y;
  }
  info.monitor_count = GetMonitorCount();
  return info;
}
}  // namespace

void RestoreWindowPlacement(QWidget* window, const std::string& name, int default_state) {
  const double tx = ScreenTwips().x, ty = ScreenTwips().y;
  // A window not sized yet is centred at the size its layout will give it, not at Qt's first guess.
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  FormPlacement present;
  present.width = window->width() * tx;
  present.height = window->height() * ty;
  const FormPlacement p = RestoreFormPosition(name, "", default_state, true, present, PrimaryScreenInTwips());
  if (p.state == 2) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  } else if (p.state == 0) {
    window->setGeometry(static_cast<int>(p.left / tx), static_cast<int>(p.top / ty),
                        std::max(1, static_cast<int>(p.width / tx)), std::max(1, static_cast<int>(p.height / ty)));
  }
}

void SaveWindowPlacement(const QWidget* window, const std::string& name) {
  const double tx = ScreenTwips().x, ty = ScreenTwips().y;
  FormPlacement p;
  if (window->isMinimized()) {
    p.state = 1;
  } else if (window->isMaximized()) {
    p.state = 2;
  } else {
    const QRect g = window->geometry();
    p.left = g.x() * tx;
    p.top = g.y() * ty;
    p.width = g.width() * tx;
    p.height = g.height() * ty;
  }
  SaveFormPosition(name, "", p, true);
}

QWidget* OpeningWindow(const QWidget* self) {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (w && w != self && w->isVisible()) return w;
  }
  return nullptr;
}

void BelongTo(QWidget& window, QWidget* opener, bool outlives_modal) {
  if (opener) opener = opener->window();
  if (outlives_modal) {
    while (opener && opener->isModal()) opener = opener->parentWidget() ? opener->parentWidget()->window() : nullptr;
    if (!opener) return;  // no lasting window opened it: it stays where it is
  }
  if (opener == window.parentWidget() || window.isVisible()) return;
  // Never under a window of its own.
  for (const QWidget* w = opener; w; w = w->parentWidget()) {  // nullptr: no window
    if (w == &window) return;
  }
  const Qt::WindowFlags flags = window.windowFlags();
  const QRect placed = window.geometry();
  const bool moved = window.testAttribute(Qt::WA_Moved);
  window.setParent(opener, flags);
  if (moved) window.setGeometry(placed);
}

void ShowAndActivate(QWidget* window) {
  if (!window) return;
  if (window->isVisible()) {
    BringToFront(window);
    window->setFocus();
  } else {
    window->show();
  }
}

void BringToFront(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

void FormMinMaxHook(QWidget* window, int min_width, int min_height, int max_width, int max_height) {
  if (!window) return;
  QSize screen_size(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (const QScreen* screen = window->screen()) screen_size = screen->size();
  const WindowSizeLimits limits =
      FormMinMaxLimits(min_width, min_height, max_width, max_height, screen_size.width(), screen_size.height());
  window->setMinimumSize(limits.min_width, limits.min_height);
  window->setMaximumSize(limits.max_width, limits.max_height);
}

bool IsFormLoaded(const std::string& name, bool unload_it) {
  const QString wanted = QString::fromStdString(name);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() != wanted || window->property(kUnloadedProperty).toBool()) continue;
    if (unload_it) {
      window->setProperty(kUnloadedProperty, true);
      window->close();
      window->deleteLater();
    }
    return true;
  }
  return false;
}

void CloseFormsNamed(const std::string& name) { IsFormLoaded(name, true); }

namespace {

void SelectTextWithoutTrailingBlanks(QLineEdit* text_box) {
  const QString text = text_box->text();
  int length = static_cast<int>(text.size());
  while (length > 0 && text.at(length - 1) == QLatin1Char(' ')) --length;
  text_box->setSelection(0, length);
}

// The text box inside a field: the field itself, a number box's or an editable list box's.
QLineEdit* TextBoxOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(field)) return field->findChild<QLineEdit*>();
  return nullptr;
}

// Selects a field's whole text each time the field gets the focus.
class SelectOnEntry : public QObject {
 public:
  explicit SelectOnEntry(QWidget* field) : QObject(field), field_(field) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // The window coming back to the front, or a list or menu closing, returns the focus to
      // where it was: that is no entry, and the user's own selection stays.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SelectAllText(TextBoxOf(field_));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* field_;
};

}  // namespace

void SelectAllText(QLineEdit* text_box) {
  if (!text_box) return;
  SelectTextWithoutTrailingBlanks(text_box);
  // When the focus came with a mouse press, the press is handled after this and puts the caret
  // where it was clicked: select again once it has been, unless the user has since typed or
  // selected something of his own.
  const QString text = text_box->text();
  QTimer::singleShot(0, text_box, [text_box, text] {
    if (text_box->hasFocus() && !text_box->hasSelectedText() && text_box->text() == text)
      SelectTextWithoutTrailingBlanks(text_box);
  });
}

void SelectTextOnEntry(QWidget* field) {
  if (!field || field->property("hySelectsOnEntry").toBool()) return;
  field->setProperty("hySelectsOnEntry", true);
  auto* watcher = new SelectOnEntry(field);
  field->installEventFilter(watcher);
  // A number box's or list box's own text box may take the focus itself.
  if (QLineEdit* edit = TextBoxOf(field); edit && edit != field) edit->installEventFilter(watcher);
}

bool StepDateBox(QLineEdit* date_box, std::string& name, int field, int step) {
  if (!date_box) return false;
  // An arrow's repeat goes on under the message of a step: that step answers for the press.
  static const char kStepping[] = "hyDateStepRunning";
  if (date_box->property(kStepping).toBool()) return false;
  DateBoxState box;
  box.text = date_box->text().toStdString();
  {
    date_box->setProperty(kStepping, true);
    const QPointer<QLineEdit> guarded(date_box);
    CheckDateTimeBox(box, name, field, step);
    if (!guarded) return false;
    date_box->setProperty(kStepping, false);
  }
  // A stepped date always selects its stepped part; a date that could not be read selects nothing.
  const bool stepped = box.selection_length > 0;
  if (stepped) date_box->setText(QString::fromStdString(box.text));
  if (!box.focus) return stepped;
  date_box->setFocus(Qt::OtherFocusReason);
  if (!stepped) return false;
  const int start = box.selection_start;
  const int length = box.selection_length;
  date_box->setSelection(start, length);
  // Entering a field selects its whole text, once more from the event loop (after the press of a
  // click): the stepped part is selected after that, unless the text has changed since.
  const QString text = date_box->text();
  QTimer::singleShot(0, date_box, [date_box, text, start, length] {
    if (date_box->text() == text) date_box->setSelection(start, length);
  });
  return true;
}

void EndArrowPress(QWidget* arrow) {
  if (auto* button = qobject_cast<QAbstractButton*>(arrow)) {
    button->setDown(false);
    return;
  }
  // A spin box steps on for as long as it holds a press; it lets go at the release, which here
  // went to the message box in front of it.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(arrow)) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(spin, &release);
  }
}

void ConnectDateArrows(const std::vector<QSpinBox*>& arrows, std::function<bool(int field, int step)> step_date) {
  for (int i = 0; i < static_cast<int>(arrows.size()); ++i) {
    QSpinBox* arrow = arrows[static_cast<std::size_t>(i)];
    if (!arrow) continue;
    // Each step is one: the arrow's value goes back to 0 at once, so both arrows stay enabled.
    arrow->setRange(-1, 1);
    arrow->setValue(0);
    auto stepping = std::make_shared<bool>(false);
    QObject::connect(arrow, &QSpinBox::valueChanged, arrow, [arrow, i, step_date, stepping](int value) {
      if (value == 0) return;
      {
        const QSignalBlocker block(arrow);
        arrow->setValue(0);
      }
      // A repeat under a box that a step brought up: that step answers for the press.
      if (*stepping) {
        EndArrowPress(arrow);
        return;
      }
      *stepping = true;
      const bool stepped = step_date(i, value > 0 ? 1 : -1);
      *stepping = false;
      if (!stepped) EndArrowPress(arrow);
    });
  }
}

void SetCheckValue(QCheckBox* check_box, bool on) {
  if (check_box) check_box->setChecked(on);
}

void SetFontBold(QWidget* widget, bool on) {
  if (!widget) return;
  QFont font = widget->font();
  font.setBold(on);
  widget->setFont(font);
}

void SetCheckBold(QCheckBox* check_box, bool on) {
  if (!check_box) return;
  check_box->setChecked(on);
  SetFontBold(check_box, on);
}

void BoldWhileChecked(QAbstractButton* button) {
  if (!button) return;
  SetFontBold(button, button->isChecked());
  QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) { SetFontBold(button, on); });
}

void FillListFromArray(const std::vector<double>& values, QComboBox* combo_box, int format) {
  if (!combo_box) return;
  for (const std::string& text : ListTextsFromValues(values, format)) combo_box->addItem(QString::fromStdString(text));
}

void FillListFromStrings(const std::vector<std::string>& texts, QComboBox* combo_box) {
  if (!combo_box) return;
  for (const std::string& text : texts) {
    if (!text.empty()) combo_box->addItem(QString::fromStdString(text));
  }
}

void SelectComboIndex(QComboBox* combo_box, int item_data) {
  if (!combo_box) return;
  for (int i = 0; i < combo_box->count(); ++i) {
    bool ok = false;
    if (combo_box->itemData(i).toInt(&ok) == item_data && ok) {
      combo_box->setCurrentIndex(i);
      return;
    }
  }
}

std::vector<int> GetListViewColumnWidths(const QTreeView* list_view) {
  std::vector<int> widths;
  if (!list_view || !list_view->header()) return widths;
  for (int c = 0; c < list_view->header()->count(); ++c) widths.push_back(list_view->columnWidth(c));
  return widths;
}

void WidenColumnsToTexts(QTreeView* list_view) {
  if (!list_view || !list_view->header() || !list_view->model()) return;
  QHeaderView* header = list_view->header();
  QAbstractItemModel* model = list_view->model();
  // Every row of an ordinary list; a very long one by its first rows, which show its texts' form.
  const int rows = std::min(model->rowCount(list_view->rootIndex()), 2000);
  QStyleOptionViewItem option;
  option.initFrom(list_view);
  option.font = list_view->font();
  for (int c = 0; c < header->count(); ++c) {
    if (list_view->isColumnHidden(c)) continue;
    int needed = header->sectionSizeHint(c);
    for (int r = 0; r < rows; ++r) {
      const QModelIndex index = model->index(r, c, list_view->rootIndex());
      QAbstractItemDelegate* delegate = list_view->itemDelegateForIndex(index);
      if (!delegate) continue;
      int w = delegate->sizeHint(option, index).width();
      if (c == 0 && list_view->rootIsDecorated()) w += list_view->indentation();
      needed = std::max(needed, w + 6);
    }
    if (list_view->columnWidth(c) < needed) list_view->setColumnWidth(c, needed);
  }
}

int SelectedItemCount(const QAbstractItemView* list_view) {
  if (!list_view || !list_view->selectionModel()) return 0;
  return static_cast<int>(list_view->selectionModel()->selectedRows().size());
}

float CountSelectedItems(const QAbstractItemView* list_view) {
  return static_cast<float>(SelectedItemCount(list_view));
}

}  // namespace hy
