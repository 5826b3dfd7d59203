#pragma once
// The system's font list is read on a thread of its own while the program starts. The first text a
// window draws otherwise waits for it: the font configuration is parsed and every installed font
// entered in Qt's font database, some ten milliseconds on the window thread before the splash's
// title can be drawn. Both are safe from another thread: the configuration library sets up its
// configuration once, atomically, and Qt's font database is guarded by its own lock, so a window
// that needs a font before the thread is done waits for it rather than reading the list again.
#include <QStringList>

#include <future>
#include <thread>

namespace hy {

class FontDatabaseWarmUp {
 public:
  // Starts reading the font configuration; made before the application object.
  FontDatabaseWarmUp();
  // Ends the thread (telling it to stop when the application never came); the application object
  // must outlive this.
  ~FontDatabaseWarmUp();
  FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
  FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

  // The application object exists: the thread goes on to fill Qt's font database. `first_text`
  // names the families and point size of the first windows' own text font (beside the
  // application's font), whose fallback families are looked up as well; none when empty.
  void ApplicationMade(QStringList first_text = {}, double first_text_points = 0);

 private:
  struct Application {
    bool made = false;
    QStringList first_text;
    double first_text_points = 0;
  };
  std::promise<Application> application_;
  bool told_ = false;
  std::thread thread_;
};

}  // namespace hy
