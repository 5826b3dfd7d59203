#pragma once
// The list of saved dynamic selections in the selection dialog is read again at the dialog's next
// activation once this is set: the calendar window sets it when it opens, and an import that
// copied the selection files sets it.
namespace hy {

bool& DynamicSetupListStale();

}  // namespace hy
