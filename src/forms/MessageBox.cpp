/*
 * Shows modal message boxes and Yes/No questions as plain text, turning each CR into a line break
 * before showing.
 */
#include "forms/MessageBox.h"

#include <QMessageBox>

namespace vurmalo {
namespace {

QString withLineBreaks(QString text) {
    return text.replace(u'\r', u'\n');
}

}  // namespace

void showMessageBox(QWidget* parent, QStringView title, const QString& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    title.toString(), withLineBreaks(text), QMessageBox::Ok, parent);
    // Plain text, so that a message that looks like markup is shown exactly as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget* parent, QStringView title, const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, title.toString(), withLineBreaks(question),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    // Any result but Yes, closing the box included, gives false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vurmalo
