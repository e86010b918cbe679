/*
 * Polls every 10 ms for a visible modal message box and answers the first one found. It records
 * what the box showed, then clicks the wanted standard button, or rejects the box when that button
 * is missing.
 */
#include "MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::answerIfShown);
    timer_.start();
}

void MessageBoxAnswerer::answerIfShown() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    // Stopping first means one instance answers a single box; later boxes are left for another
    // answerer.
    timer_.stop();
    answered_ = true;
    title_ = box->windowTitle();
    text_ = box->text();
    icon_ = box->icon();
    buttons_ = box->standardButtons();
    defaultButton_ = box->standardButton(box->defaultButton());
    if (QAbstractButton* button = box->button(answer_)) {
        button->click();
    } else {
        // The box does not offer the expected answer: close it so the test goes on and fails.
        box->reject();
    }
}
