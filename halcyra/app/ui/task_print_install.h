#pragma once

namespace hy {

// Task recording in every window that records a step, and what the print queue needs of the
// program (the settings a job captures, printing one job, the queue's menu entries).
void InstallTaskRecording();
void InstallPrintQueue();
// The task player's windows: the chart view for pages, the report and event windows, the
// multi-wheel selection for base charts, picture file dialogs and the run's progress.
void InstallTaskPlayer();

}  // namespace hy
