#include "MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace vurmalo::test {

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer,
                                       std::function<void()> whileOpen)
    : answer_(answer), whileOpen_(std::move(whileOpen)) {
    QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool MessageBoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show) {
        return false;
    }
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->standardButton(box->defaultButton())});
    if (whileOpen_) {
        whileOpen_();
    }
    const QMessageBox::StandardButton answer =
        box->button(answer_) != nullptr ? answer_ : QMessageBox::Ok;
    // The box is being shown by exec(); the click waits until its own event loop runs. A box
    // without the button is rejected, so the test goes on and fails on what it saw.
    QMetaObject::invokeMethod(
        box,
        [guarded = QPointer<QMessageBox>(box), answer] {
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
    return false;
}

}  // namespace vurmalo::test
