#include "platform/ui/font_database_warmup.h"

#include <dlfcn.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace hy {

FontDatabaseWarmUp::FontDatabaseWarmUp() {
  std::future<bool> application = application_.get_future();
  thread_ = std::thread([application = std::move(application)]() mutable {
    // The configuration library is the one Qt's font database reads through, loaded with Qt; it is
    // looked up rather than linked, so that a Qt without it simply skips this step.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
    if (!application.get()) return;
    QFontDatabase::families();
    // Resolving the application's font once also keeps the fallback families of its family in
    // the database's shared cache; the font itself is loaded again by each thread that draws.
    QFontInfo(QGuiApplication::font()).family();
  });
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
  if (!told_) application_.set_value(false);
  thread_.join();
}

void FontDatabaseWarmUp::ApplicationMade() {
  if (told_) return;
  told_ = true;
  application_.set_value(true);
}

}  // namespace hy
