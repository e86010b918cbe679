/*
 * The constructor starts a timer that belongs to the object and runs until a box is answered. The
 * accessors report what that box showed. Before any answer they return the defaults set below:
 * false, empty strings, NoIcon and NoButton.
 */
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers the next modal message box with the given button and keeps what the box said.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT

public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer);

    [[nodiscard]] bool answered() const { return answered_; }
    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] QMessageBox::Icon icon() const { return icon_; }
    [[nodiscard]] QMessageBox::StandardButtons buttons() const { return buttons_; }
    [[nodiscard]] QMessageBox::StandardButton defaultButton() const { return defaultButton_; }

private:
    void answerIfShown();

    QMessageBox::StandardButton answer_;
    // Held by value, so destroying the answerer also destroys its timer and ends the polling.
    QTimer timer_;
    bool answered_ = false;
    QString title_;
    QString text_;
    QMessageBox::Icon icon_ = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons_;
    QMessageBox::StandardButton defaultButton_ = QMessageBox::NoButton;
};
