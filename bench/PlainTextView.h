#pragma once

#include "game/GameView.h"

#include <QString>

#include <array>
#include <cstddef>

namespace vurmalo::bench {

// The game's window as plain texts, one per control, starting with "Minden" in the category
// list. It counts the message boxes and draws nothing, so that a benchmark times the game alone.
class PlainTextView final : public GameView {
public:
    PlainTextView() { setText(Control::txtMufajValaszto, QStringLiteral("Minden")); }

    [[nodiscard]] QString text(Control control) const override { return texts_[index(control)]; }
    void setText(Control control, const QString& value) override { texts_[index(control)] = value; }
    void showMessage(const QString&, MessageStyle) override { ++messageCount_; }
    void Hibarajz(int) override {}
    void Rajztorles() override {}
    void focusLetterBox() override {}
    void FileMegletVizsgalat() override {}

    [[nodiscard]] long long messageCount() const { return messageCount_; }

private:
    [[nodiscard]] static std::size_t index(Control control) {
        return static_cast<std::size_t>(control);
    }

    std::array<QString, controlCount> texts_;
    long long messageCount_ = 0;
};

}  // namespace vurmalo::bench
