#pragma once

namespace hy {

// The chart view's Rectify button and its "Multiwheel Superimposition..." entry open this
// folder's dialogs. Called once at start-up, before the chart view is made.
void InstallPrimaryWindows();

}  // namespace hy
