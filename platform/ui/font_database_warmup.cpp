#include "platform/ui/font_database_warmup.h"

#include <dlfcn.h>
#include <malloc.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace hy {

FontDatabaseWarmUp::FontDatabaseWarmUp() {
  std::future<Application> application = application_.get_future();
  thread_ = std::thread([application = std::move(application)]() mutable {
    // The configuration library is the one Qt's font database reads through, loaded with Qt; it is
    // looked up rather than linked, so that a Qt without it simply skips this step.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
    const Application made = application.get();
    if (!made.made) return;
    QFontDatabase::families();
    // Resolving the application's font once also keeps the fallback families of its family in
    // the database's shared cache; the font itself is loaded again by each thread that draws.
    QFontInfo(QGuiApplication::font()).family();
    // The same for the first windows' text font (a family the application's font already resolved
    // is found in the cache at once): the window thread then finds its fallbacks looked up when it
    // lays out its first panels.
    if (!made.first_text.isEmpty()) {
      QFont text;
      text.setFamilies(made.first_text);
      if (made.first_text_points > 0) text.setPointSizeF(made.first_text_points);
      QFontInfo(text).family();
    }
    // Reading the configuration leaves much of this thread's memory arena free (its parser's
    // buffers): the wholly free pages go back to the system rather than staying resident.
    malloc_trim(0);
  });
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
  if (!told_) application_.set_value({});
  thread_.join();
}

void FontDatabaseWarmUp::ApplicationMade(QStringList first_text, double first_text_points) {
  if (told_) return;
  told_ = true;
  application_.set_value({true, std::move(first_text), first_text_points});
}

}  // namespace hy
