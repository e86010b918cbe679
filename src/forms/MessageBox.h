#pragma once

#include <QString>
#include <QStringView>

class QWidget;

namespace vurmalo {

// The icon of a message box: none, or the stop sign of an error.
enum class MessageIcon { None, Stop };

// A modal message box with an OK button; each CR of the text ends a line.
void showMessageBox(QWidget* parent, QStringView title, const QString& text, MessageIcon icon);
// A modal Yes/No question without an icon, Yes the default; true for Yes.
[[nodiscard]] bool askYesNo(QWidget* parent, QStringView title, const QString& question);

}  // namespace vurmalo
