#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <vector>

// Closes every modal message box of the application as soon as it is shown, answering a question
// with the chosen button and any other box with OK, and keeps what each box said.
class MessageBoxCloser : public QObject {
    Q_OBJECT

public:
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    explicit MessageBoxCloser(QMessageBox::StandardButton questionAnswer = QMessageBox::No);
    ~MessageBoxCloser() override;

    void setQuestionAnswer(QMessageBox::StandardButton answer) { questionAnswer_ = answer; }
    [[nodiscard]] const std::vector<SeenBox>& seen() const { return seen_; }
    void forget() { seen_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMessageBox::StandardButton questionAnswer_;
    std::vector<SeenBox> seen_;
};
