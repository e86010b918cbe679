#pragma once

#include <QString>

#include <cstddef>

namespace vurmalo {

// The controls of the main window whose texts the game reads and writes.
enum class Control {
    txtTitok,
    txtMufaj,
    txtAktualisPontszam,
    txtOsszesPontszam,
    txtEzMarVolt,
    txtMufajValaszto,
    txtEgyBetu,
    txtMegfejtes,
};

// How many controls the game reads and writes: Control runs from 0 to controlCount - 1.
inline constexpr std::size_t controlCount = static_cast<std::size_t>(Control::txtMegfejtes) + 1;

// Message-box styles: 0 plain with an OK button, 16 with the stop icon.
enum class MessageStyle { Plain = 0, Stop = 16 };

// What the game logic needs of its window; the Qt main window implements it, tests use a fake.
class GameView {
public:
    virtual ~GameView() = default;

    [[nodiscard]] virtual QString text(Control control) const = 0;
    virtual void setText(Control control, const QString& text) = 0;
    // A modal message box titled "Vurmalo"; returns when the player has closed it.
    virtual void showMessage(const QString& text, MessageStyle style) = 0;
    // Draws gallows stage 1 to 8 on top of the picture.
    virtual void Hibarajz(int stage) = 0;
    virtual void Rajztorles() = 0;
    virtual void focusLetterBox() = 0;
    // Makes sure the top-list file exists; a failure is the window's to report.
    virtual void FileMegletVizsgalat() = 0;
};

}  // namespace vurmalo
