#include "forms/MessageBox.h"

#include "forms/WholeLetters.h"

#include <QLabel>
#include <QMessageBox>

namespace vurmalo {
namespace {

QString withLineBreaks(QString text) {
    return text.replace(u'\r', u'\n');
}

// A message box of the program, modal, its text plain and shown whole.
class Box final : public QMessageBox {
public:
    Box(Icon icon, QStringView title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title.toString(), withLineBreaks(text), buttons, parent) {
        setTextFormat(Qt::PlainText);
        // A label whose text can be selected clips it to its lines, accents and all; the text
        // is only shown, so its label keeps the accents of its first line and the descenders of
        // its last.
        setTextInteractionFlags(Qt::NoTextInteraction);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            WholeLetters::keep(*label);
        }
    }
};

}  // namespace

void showMessageBox(QWidget* parent, QStringView title, const QString& text, MessageIcon icon) {
    Box box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
            QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget* parent, QStringView title, const QString& question) {
    Box box(QMessageBox::NoIcon, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vurmalo
