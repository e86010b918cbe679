#include "forms/MessageBox.h"

#include "forms/WholeLetters.h"
#include "forms/WindowPlacement.h"

#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>

namespace vurmalo {
namespace {

QString withLineBreaks(QString text) {
    return text.replace(u'\r', u'\n');
}

// The window a box stands over: its parent's, once that is on the screen. A box of a window that
// is not shown yet (the main window checks the top-list file before it is first shown) has no
// window to stand over.
QWidget* shownParent(QWidget* parent) {
    return parent != nullptr && parent->isVisible() ? parent : nullptr;
}

// A message box of the program, modal, its text plain and shown whole. Without a window to stand
// over it stands in the middle of the screen, as the program's windows do: the toolkit would put
// it higher by the frame it guesses for it.
class Box final : public QMessageBox {
public:
    Box(Icon icon, QStringView title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title.toString(), withLineBreaks(text), buttons, shownParent(parent)) {
        setTextFormat(Qt::PlainText);
        // A label whose text can be selected clips it to its lines, accents and all; the text
        // is only shown, so its label keeps the accents of its first line and the descenders of
        // its last.
        setTextInteractionFlags(Qt::NoTextInteraction);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            WholeLetters::keep(*label);
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        // Sizes the box and places it over its parent.
        QMessageBox::showEvent(event);
        if (parentWidget() == nullptr && !event->spontaneous()) {
            centreOnScreen(*this);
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
