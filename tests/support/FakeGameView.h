#pragma once

#include "game/GameView.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>

namespace vurmalo::test {

// The game's window as plain texts, one per control, starting with "Minden" in the category
// list. It counts the message boxes and records every call the game makes on it, in order, so
// tests can check both the texts and the order of the steps; long runs, which would only pile
// the records up, make it with Record::Nothing.
class FakeGameView final : public GameView {
public:
    enum class Record { Calls, Nothing };

    explicit FakeGameView(Record record = Record::Calls) : recording_(record == Record::Calls) {
        setText(Control::txtMufajValaszto, QStringLiteral("Minden"));
    }

    [[nodiscard]] QString text(Control control) const override { return texts_[index(control)]; }
    void setText(Control control, const QString& value) override { texts_[index(control)] = value; }
    void showMessage(const QString& message, MessageStyle style) override {
        ++messageCount;
        if (onMessage) {
            onMessage(message, style);
        }
        if (recording_) {
            log << QStringLiteral("message %1").arg(static_cast<int>(style));
            messages << message;
            // What the window shows while the box is open.
            titokDuringMessage << text(Control::txtTitok);
            pointsDuringMessage << text(Control::txtAktualisPontszam);
        }
    }
    void Hibarajz(int stage) override {
        if (recording_) {
            log << QStringLiteral("Hibarajz%1").arg(stage);
        }
    }
    void Rajztorles() override { record(u"Rajztorles"); }
    void focusLetterBox() override { record(u"focus"); }
    void FileMegletVizsgalat() override { record(u"FileMegletVizsgalat"); }

    // Called at each message box, while it is open; the window's texts are those it shows then.
    std::function<void(const QString& message, MessageStyle style)> onMessage;
    long long messageCount = 0;

    QStringList log;
    QStringList messages;
    QStringList titokDuringMessage;
    QStringList pointsDuringMessage;

private:
    [[nodiscard]] static std::size_t index(Control control) {
        return static_cast<std::size_t>(control);
    }
    void record(QStringView call) {
        if (recording_) {
            log << call.toString();
        }
    }

    bool recording_;
    std::array<QString, controlCount> texts_;
};

}  // namespace vurmalo::test
