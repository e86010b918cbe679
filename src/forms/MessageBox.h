#pragma once

#include <QString>
#include <QStringView>

class QWidget;

namespace vurmalo {

// The icon of a message box: none, or the stop sign of an error.
enum class MessageIcon { None, Stop };

// Message boxes stand over their parent window while it is on the screen, and in the middle of the
// screen while it is not; their text is shown whole, accents and descenders included.

// A modal message box with an OK button; each CR of the text ends a line.
void showMessageBox(QWidget* parent, QStringView title, const QString& text, MessageIcon icon);
// A modal Yes/No question without an icon, Yes the default; true for Yes.
[[nodiscard]] bool askYesNo(QWidget* parent, QStringView title, const QString& question);

}  // namespace vurmalo
