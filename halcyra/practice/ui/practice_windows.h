#pragma once
// The practice windows: one program-wide instance each, made on first use and hidden (never
// destroyed) between uses, so that a pending client pick or an edit survives closing. They call
// each other's public operations directly.
class QWidget;

namespace hy {

class AppointmentsManagerWindow;
class ClientDetailsWindow;
class ClientListWindow;
class ImportContactWindow;
class InvoicePrefsWindow;
class SessionRecorderWindow;
class SessionTimerWindow;

// `parent` is used when the window is made (the main window when none is given).
ClientListWindow& ClientListForm(QWidget* parent = nullptr);
ClientDetailsWindow& ClientDetailsForm(QWidget* parent = nullptr);
AppointmentsManagerWindow& AppointmentsManagerForm(QWidget* parent = nullptr);
InvoicePrefsWindow& InvoicePrefsForm(QWidget* parent = nullptr);
SessionTimerWindow& SessionTimerForm(QWidget* parent = nullptr);
SessionRecorderWindow& SessionRecorderForm(QWidget* parent = nullptr);
// The contact import shown at present, or a new one (each import starts from its first step).
ImportContactWindow& ImportContactForm(QWidget* parent = nullptr);
// Whether the window exists and is shown (a window never made is not).
bool ClientListShown();
bool ClientDetailsShown();
bool AppointmentsManagerShown();
// The Client Details window when it has been made, else nullptr.
ClientDetailsWindow* ExistingClientDetails();
// The main menu's "Client List" and "Appointment Manager": shown modeless and brought to the front.
void ShowClientList(QWidget* parent);
void ShowAppointmentsManager(QWidget* parent);
// The main menu's "Receipt Settings".
void ShowInvoicePrefs(QWidget* parent);
// Windows destroyed and both lists dropped (tests, the end of a run).
void ResetPracticeWindows();

// Registers the client list with the chart database's import of natal charts, and the system's
// sound devices with the session recorder.
void InstallPracticeManagement();

}  // namespace hy
