/*
 * Records every QMessageBox the application shows and closes it through an application-wide event
 * filter held for the object's lifetime. The box is answered by a queued call once its exec() loop
 * runs: the question answer if it has that button, otherwise OK, otherwise reject().
 */
#include "MessageBoxCloser.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

MessageBoxCloser::MessageBoxCloser(QMessageBox::StandardButton questionAnswer)
    : questionAnswer_(questionAnswer) {
    QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxCloser::~MessageBoxCloser() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool MessageBoxCloser::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show) {
        return false;
    }
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    // With the default No, a Yes/No box gets No and an OK-only box gets OK.
    const QMessageBox::StandardButton answer =
        box->button(questionAnswer_) != nullptr ? questionAnswer_ : QMessageBox::Ok;
    // The box is being shown by exec(); the click waits until its own event loop runs.
    QMetaObject::invokeMethod(
        box,
        [guarded = QPointer<QMessageBox>(box), answer] {
            // The box may be destroyed before the queued call runs.
            if (guarded.isNull()) {
                return;
            }
            if (QAbstractButton* button = guarded->button(answer)) {
                button->click();
            } else {
                guarded->reject();
            }
        },
        Qt::QueuedConnection);
    // Returning false lets the box still be shown.
    return false;
}
