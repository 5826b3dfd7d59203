#pragma once

namespace hy {

// Task recording in every window that records a step, and what the print queue needs of the
// program (the settings a job captures, printing one job, the queue's menu entries).
void InstallTaskRecording();
void InstallPrintQueue();

}  // namespace hy
