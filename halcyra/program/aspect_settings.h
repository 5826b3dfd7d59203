#pragma once
// The main settings' part in the aspects: start-up creates the aspect tables, then every read of
// the settings hands the aspect options to the finder and the active-set manager and loads the
// active set; the display switches the finder and the pattern diagram read are those of the main
// settings.
namespace hy {

// Before the settings are read: the aspect tables, the manager, the patterns, and the listener
// that applies the aspect settings after each read.
void InitAspectsAtStartup();
// Applies the aspect settings of the main settings record, the highlighting pens included (the
// listener).
void ApplyMainAspectSettings();

}  // namespace hy
