/*
 * Runs a dialog through an installed runner if there is one, whose return value becomes the
 * result, and through exec otherwise.
 */
#include "halcyra/entry/ui/atlas_modal.h"

#include <QDialog>

namespace hy {

namespace {
AtlasModalRunner& Runner() {
  static AtlasModalRunner runner;
  return runner;
}
}  // namespace

int RunAtlasModal(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

AtlasModalRunner SetAtlasModalRunner(AtlasModalRunner runner) {
  AtlasModalRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

}  // namespace hy
