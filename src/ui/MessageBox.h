#pragma once

#include "game/GameView.h"

#include <QString>

class QWidget;

namespace vurmalo {

inline constexpr char16_t applicationTitle[] = u"Vurmalo";

// A modal message box titled "Vurmalo"; each CR of the text ends a line.
void showMessageBox(QWidget* parent, const QString& text, MessageStyle style);
// A modal Yes/No question titled "Vurmalo", without an icon; true for Yes.
[[nodiscard]] bool askYesNo(QWidget* parent, const QString& question);

}  // namespace vurmalo
