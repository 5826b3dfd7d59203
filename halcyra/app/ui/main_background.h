#pragma once
// The main window's background: its colour and its picture (tiled or stretched) behind the
// panels, and the right-click menu that changes them. The values are the main settings
// MainBackColor, MainBackGraphicFile and TileBackGraphic.
#include <QColor>
#include <QObject>

#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace hy {

// The stored value of the system's face colour, which white is shown as.
inline constexpr int kSystemFaceColour = static_cast<int>(0x8000000F);

// The colour a stored value stands for: a system colour code (negative) is the palette's window
// colour, otherwise red + green * 256 + blue * 65536.
QColor BackgroundColourOf(int stored);
int StoredColourOf(const QColor& colour);

// The choices the pop-up menu asks for; unset, the usual colour and file dialogs are shown.
struct BackgroundChoosers {
  std::function<bool(QWidget* parent, QColor& colour)> colour;
  std::function<bool(QWidget* parent, std::string& path)> picture;
};
void SetBackgroundChoosers(BackgroundChoosers choosers);

class MainBackground : public QObject {
 public:
  // Paints behind `surface`'s children and answers right-clicks on it.
  explicit MainBackground(QWidget* surface);

  // Applies the colour (white becomes the system face colour, and is stored so) and repaints.
  void SetMainColors();
  QMenu* Popup() const { return popup_; }
  // The pop-up's items.
  void ChooseGraphic();
  void ChooseColour();
  void ClearGraphic();
  void SetTile(bool tile);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint();
  void UpdateChecks();

  QWidget* surface_;
  QMenu* popup_ = nullptr;
};

}  // namespace hy
