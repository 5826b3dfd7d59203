#include "platform/ui/qt_message_backend.h"
#include "platform/ui/window_message_owner.h"

#include "platform/message_help.h"
#include "platform/message_owner.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

namespace hy {

struct MessageOwner {
  QPointer<QWidget> window;
  // The window put in front once the box is answered: the one the user asked in, else the window
  // itself when it was working for itself (not merely the active one); null for neither.
  QPointer<QWidget> front;
};

namespace {

// The windows working for themselves now, the innermost last.
std::vector<QPointer<QWidget>>& OwnerScopes() {
  static std::vector<QPointer<QWidget>> scopes;
  return scopes;
}

// The innermost window working for itself now that is still shown; null when none is.
QWidget* WorkingWindow() {
  const auto& scopes = OwnerScopes();
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    if (*it && (*it)->isVisible()) return (*it)->window();
  }
  return nullptr;
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int code;
};

std::vector<ButtonSpec> ButtonsOfGroup(int group) {
  switch (group) {
    case 1: return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 2: return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3: return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4: return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    case 5: return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
    default: return {{QMessageBox::Ok, 1}};
  }
}

QMessageBox::Icon IconOfStyle(int style) {
  switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Whether a window of the program that is on the screen is kept above all others.
bool AnyWindowStaysOnTop() {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  }
  return false;
}

// A box sizes itself to its text and buttons only, so a short prompt under a longer title gave a frame
// too narrow for the title, which the window manager then cut ("Ca... ate"). The box is made at least
// as wide as its title in a bold caption font, with room for the frame's icon and buttons.
void KeepTitleReadable(QMessageBox& box) {
  QFont caption = box.font();
  caption.setBold(true);
  const int title = QFontMetrics(caption).horizontalAdvance(box.windowTitle());
  constexpr int kFrameRoom = 130;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr || title == 0) return;
  grid->addItem(new QSpacerItem(title + kFrameRoom, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                1, grid->columnCount());
}

// The toolkit puts a box's check box between the text and the buttons; the program's boxes carry it
// under the buttons, at the foot of the box.
void PutCheckBoxUnderButtons(QMessageBox& box, QCheckBox* check) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->removeWidget(check);
  grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
}

}  // namespace

MessageAnswer QtMessageBackend::Show(const MessageRequest& request) {
  // A box met while a window worked for itself belongs to that window, shown now or kept until a
  // drawing ended (the window the user asked for may not be the active one yet).
  QPointer<QWidget> in_front;
  QWidget* owner = nullptr;
  if (const std::shared_ptr<MessageOwner> given = OwnerOfBoxShownNow();
      given && given->window && given->window->isVisible()) {
    owner = given->window;
    in_front = given->front;
  }
  if (!owner) {
    owner = WorkingWindow();
    in_front = owner;
    if (const std::shared_ptr<MessageOwner> asked = RequestOwnerNow(); asked && asked->window) in_front = asked->window;
  }
  // A dialog up over everything keeps the box: the window under it is not brought before it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && owner && modal != owner->window()) {
    owner = modal;
    in_front = nullptr;
  }
  if (!owner) owner = QApplication::activeWindow();
  QMessageBox box(owner);
  box.setWindowTitle(QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.prompt));
  box.setIcon(IconOfStyle(request.style < 0 ? 0 : request.style));
  const int group = request.style < 0 ? 0 : (request.style & 0x0F);
  const auto buttons = ButtonsOfGroup(group);
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* b = box.addButton(buttons[i].button);
    if (i < 3 && !request.captions[i].empty()) b->setText(QString::fromStdString(request.captions[i]));
    made.emplace_back(b, buttons[i].code);
  }
  const std::size_t def = request.style < 0 ? 0 : static_cast<std::size_t>((request.style & 0x300) >> 8);
  if (def < made.size()) box.setDefaultButton(static_cast<QPushButton*>(made[def].first));
  QCheckBox* check = nullptr;
  if (!request.check_text.empty()) {
    check = new QCheckBox(QString::fromStdString(request.check_text));
    box.setCheckBox(check);
  }
  // Style 16384 adds a Help button. It closes the box and then opens the message's guide page: a box
  // left up would keep the user from the guide window, as every modal box does.
  QPushButton* help = nullptr;
  if (request.style >= 0 && (request.style & 16384) != 0) help = box.addButton(QMessageBox::Help);
  // A box with OK alone closes with Escape and its close button, as OK does; beside a Help button the
  // toolkit no longer finds that button by itself and would keep the box up.
  if (group == 0) box.setEscapeButton(made.front().first);
  if (check != nullptr) PutCheckBoxUnderButtons(box, check);
  KeepTitleReadable(box);
  // A window kept on top stays above every ordinary window, a modal box of its own program
  // included: the box would come up hidden under it and the program would seem to hang. While
  // any window of the program stays on top, the box does so too.
  // Kept on top as well, the box still stood in one layer with that window, which a click on it
  // raised over the box. The window manager keeps a box that belongs to the whole program rather
  // than to its owner above every window of the program, whichever is raised: it is made so.
  if (AnyWindowStaysOnTop()) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.winId();
    if (QWindow* handle = box.windowHandle()) handle->setTransientParent(nullptr);
  }
  box.exec();
  const bool help_asked = help != nullptr && box.clickedButton() == help;
  if (help_asked) {
    if (MessageHelpOpener open = MessageHelpOpenerHook()) open(request.help_page);
  }
  MessageAnswer answer;
  answer.button = made.front().second;
  for (const auto& [b, code] : made) {
    if (box.clickedButton() == b) answer.button = code;
  }
  // Closing with Escape/the title bar answers Cancel where there is one.
  if (box.clickedButton() == nullptr || help_asked) {
    for (const auto& [b, code] : made) if (code == 2) answer.button = 2;
  }
  answer.ticked = check != nullptr && check->isChecked();
  // The window manager hands the keyboard back to whichever window it chooses; the window the box
  // belonged to is the one the user asked for, so it is put in front again.
  if (in_front && in_front->isVisible() && !help_asked) {
    in_front->raise();
    in_front->activateWindow();
  }
  return answer;
}

void QtMessageBackend::Beep() { QApplication::beep(); }

void QtMessageBackend::ShowAfterWork(std::function<void()> show) {
  QMetaObject::invokeMethod(qApp, std::move(show), Qt::QueuedConnection);
}

QtMessageBackend::QtMessageBackend() {
  // A message kept until a drawing has ended remembers the window it was met for.
  SetMessageOwnerSource([] {
    auto owner = std::make_shared<MessageOwner>();
    owner->window = WorkingWindow();
    owner->front = owner->window;
    // Met while answering a request of the user: the window asked in comes back in front, and a
    // drawing of no window of its own (the main window's preview) is that window's.
    if (const std::shared_ptr<MessageOwner> asked = RequestOwnerNow(); asked && asked->window) {
      owner->front = asked->window;
      if (!owner->window) owner->window = asked->window;
    }
    if (!owner->window) owner->window = QApplication::activeWindow();
    return owner;
  });
}

std::shared_ptr<MessageOwner> MessageOwnerOf(QWidget* window) {
  auto owner = std::make_shared<MessageOwner>();
  owner->window = window;
  owner->front = window;
  return owner;
}

MessageOwnerScope::MessageOwnerScope(QWidget* window) { OwnerScopes().emplace_back(window); }

MessageOwnerScope::~MessageOwnerScope() {
  auto& scopes = OwnerScopes();
  if (!scopes.empty()) scopes.pop_back();
}

void QtMessageBackend::RestoreArrowCursor() {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace hy
