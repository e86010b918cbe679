/*
 * Shows the program's modal dialogs through QMessageBox: a notice with one OK button, and a Yes/No
 * question whose answer is returned. Texts are shown as plain text, so markup in a message appears
 * literally.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>

namespace vurmalo {
namespace {

QString withLineBreaks(QString text) {
    // A CR LF pair becomes two LFs, ending the line and leaving a blank one.
    return text.replace(u'\r', u'\n');
}

}  // namespace

void showMessageBox(QWidget* parent, const QString& text, MessageStyle style) {
    QMessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromUtf16(applicationTitle), withLineBreaks(text), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(applicationTitle),
                    withLineBreaks(question), QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vurmalo
