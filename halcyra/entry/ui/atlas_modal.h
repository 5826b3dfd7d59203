#pragma once
// How the entry windows run their modal windows. Tests install a runner that drives the window
// instead of waiting for a user.
#include <functional>

class QDialog;

namespace hy {

using AtlasModalRunner = std::function<int(QDialog&)>;
// Shows the window modally (exec) unless a runner is installed.
int RunAtlasModal(QDialog& dialog);
// Installs a runner (an empty one restores exec); returns the one it replaced.
AtlasModalRunner SetAtlasModalRunner(AtlasModalRunner runner);

}  // namespace hy
