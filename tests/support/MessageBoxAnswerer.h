#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace vurmalo::test {

// Answers every modal message box of the application as soon as it is shown, and keeps what
// each box said: a question gets the chosen button, any other box its OK button.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT

public:
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    // whileOpen runs as each box appears, to look at the windows while the box is up.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok,
                                std::function<void()> whileOpen = {});
    ~MessageBoxAnswerer() override;

    void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
    [[nodiscard]] const std::vector<SeenBox>& seen() const { return seen_; }
    // The last box seen; only for a test that has checked that one was.
    [[nodiscard]] const SeenBox& last() const { return seen_.back(); }
    void forget() { seen_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMessageBox::StandardButton answer_;
    std::function<void()> whileOpen_;
    std::vector<SeenBox> seen_;
};

}  // namespace vurmalo::test
