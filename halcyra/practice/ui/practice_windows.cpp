/*
 * Keeps a single instance of each practice window and hands it out on request. A getter per window
 * type holds a static QPointer, and Made fills it the first time the window is asked for; the Form
 * functions, the Show functions and the Shown tests all go through these pointers. Because a
 * QPointer turns null when its window is destroyed, by ResetPracticeWindows or by its parent, the
 * next request makes a new window. InstallPracticeManagement connects the client list to the chart
 * import through three hooks.
 */
#include "halcyra/practice/ui/practice_windows.h"

#include <QPointer>

#include <utility>

#include "halcyra/chartfiles/client_import.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/invoice_settings.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/audio_devices.h"
#include "halcyra/practice/ui/import_contact_window.h"
#include "halcyra/practice/ui/invoice_prefs_window.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/practice/ui/session_timer_window.h"
#include "halcyra/program/ui/main_window_base.h"

namespace hy {
namespace {

QPointer<ClientListWindow>& ListInstance() {
  static QPointer<ClientListWindow> window;
  return window;
}
QPointer<ClientDetailsWindow>& DetailsInstance() {
  static QPointer<ClientDetailsWindow> window;
  return window;
}
QPointer<AppointmentsManagerWindow>& ManagerInstance() {
  static QPointer<AppointmentsManagerWindow> window;
  return window;
}

QPointer<InvoicePrefsWindow>& InvoiceInstance() {
  static QPointer<InvoicePrefsWindow> window;
  return window;
}
QPointer<SessionTimerWindow>& TimerInstance() {
  static QPointer<SessionTimerWindow> window;
  return window;
}
QPointer<SessionRecorderWindow>& RecorderInstance() {
  static QPointer<SessionRecorderWindow> window;
  return window;
}
QPointer<ImportContactWindow>& ImportInstance() {
  static QPointer<ImportContactWindow> window;
  return window;
}

// MainMenu() stands in when the caller names no parent.
QWidget* Owner(QWidget* parent) { return parent ? parent : MainMenu(); }

template <typename Window>
Window& Made(QPointer<Window>& instance, QWidget* parent) {
  // The parent counts only here: a later call with another parent gets the existing window with
  // its first owner.
  if (!instance) instance = new Window(Owner(parent));
  return *instance;
}

}  // namespace

ClientListWindow& ClientListForm(QWidget* parent) { return Made(ListInstance(), parent); }
ClientDetailsWindow& ClientDetailsForm(QWidget* parent) { return Made(DetailsInstance(), parent); }
AppointmentsManagerWindow& AppointmentsManagerForm(QWidget* parent) { return Made(ManagerInstance(), parent); }
InvoicePrefsWindow& InvoicePrefsForm(QWidget* parent) { return Made(InvoiceInstance(), parent); }
SessionTimerWindow& SessionTimerForm(QWidget* parent) { return Made(TimerInstance(), parent); }
SessionRecorderWindow& SessionRecorderForm(QWidget* parent) { return Made(RecorderInstance(), parent); }

ImportContactWindow& ImportContactForm(QWidget* parent) {
  QPointer<ImportContactWindow>& instance = ImportInstance();
  // A hidden import is one that has ended, so it is deleted and Made starts a fresh one; a visible
  // import is returned as it stands. Deleting clears the pointer, which is what makes Made build
  // again.
  if (instance && !instance->isVisible()) delete instance.data();
  return Made(instance, parent);
}

// The pointer is tested first, so that asking does not make the window.
bool ClientListShown() { return ListInstance() && ListInstance()->isVisible(); }
bool ClientDetailsShown() { return DetailsInstance() && DetailsInstance()->isVisible(); }
bool AppointmentsManagerShown() { return ManagerInstance() && ManagerInstance()->isVisible(); }
ClientDetailsWindow* ExistingClientDetails() { return DetailsInstance().data(); }

void ShowClientList(QWidget* parent) { ShowAndActivate(&ClientListForm(parent)); }
void ShowAppointmentsManager(QWidget* parent) { ShowAndActivate(&AppointmentsManagerForm(parent)); }
void ShowInvoicePrefs(QWidget* parent) {
  InvoicePrefsWindow& window = InvoicePrefsForm(parent);
  // Settings are loaded only when the window comes up from hidden; choosing the menu entry again
  // while it is open just brings it forward.
  if (!window.isVisible()) window.LoadSettings();
  ShowAndActivate(&window);
}

void ResetPracticeWindows() {
  // Deleting a null pointer does nothing, so windows that were not made need no test. The windows
  // go before the store and settings are reset, so that none outlives the data it works on.
  delete ImportInstance().data();
  delete RecorderInstance().data();
  delete TimerInstance().data();
  delete InvoiceInstance().data();
  delete ManagerInstance().data();
  delete DetailsInstance().data();
  delete ListInstance().data();
  ResetPracticeStore();
  ResetInvoiceSettings();
}

void InstallPracticeManagement() {
  ClientImportHooks hooks;
  hooks.begin = [] {
    // A client list whose file could not be read cannot keep new clients: its save refuses and
    // tells the user why, and no chart is copied.
    ClientListClass& clients = Clients();
    if (!clients.LoadFailed()) return true;
    clients.SaveClients();
    return false;
  };
  hooks.add = AddClientFromChart;
  hooks.finish = [](std::int32_t first_id) {
    Clients().SaveClients();
    ClientListWindow& list = ClientListForm();
    list.RefreshClientList();
    // An id of 0 or less means there is no client to scroll to; the list is still refreshed and
    // shown.
    if (first_id > 0) list.ScrollToClientID(first_id);
    ShowAndActivate(&list);
  };
  SetClientImportHooks(std::move(hooks));
  InstallSystemAudioDevices();
}

}  // namespace hy
