/*
 * Picks the atlas path by trying the environment, the build's file, the installed file and a
 * fallback in that order. The environment's value and the fallback are returned without looking at
 * the disk.
 */
#include "platform/atlas/atlas_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/atlas/atlas_schema.h"

namespace hy::atlas {

std::string DefaultAtlasFile() {
  const QByteArray env = qgetenv("HALCYRA_ATLAS");
  if (!env.isEmpty()) return env.toStdString();
#ifdef HY_ATLAS_BUILD_FILE
  if (QFileInfo::exists(QStringLiteral(HY_ATLAS_BUILD_FILE))) return HY_ATLAS_BUILD_FILE;
#endif
  // applicationDirPath needs an application object, so the installed file is considered only when
  // one exists.
  if (QCoreApplication::instance()) {
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/halcyra/data/atlas/halcyra_atlas.sqlite");
    if (QFileInfo::exists(installed)) return installed.toStdString();
  }
#ifdef HY_SOURCE_DATA_DIR
  return std::string(HY_SOURCE_DATA_DIR) + "/atlas/halcyra_atlas.sqlite";
#else
  return "data/atlas/halcyra_atlas.sqlite";
#endif
}

std::string AtlasCreditText() { return kAtlasCredit; }

}  // namespace hy::atlas
