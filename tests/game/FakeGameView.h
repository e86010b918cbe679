#pragma once

#include "catalogue/Categories.h"
#include "catalogue/RandomSource.h"
#include "game/GameView.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>

namespace vurmalo::test {

// A window made of plain texts that logs every call the game makes on it, so tests can check
// both the texts and the order of the steps.
class FakeGameView : public GameView {
public:
    FakeGameView() { texts[Control::txtMufajValaszto] = QStringLiteral("Minden"); }

    [[nodiscard]] QString text(Control control) const override {
        const auto it = texts.find(control);
        return it == texts.end() ? QString() : it->second;
    }
    void setText(Control control, const QString& value) override { texts[control] = value; }
    void showMessage(const QString& message, MessageStyle style) override {
        log << QStringLiteral("message %1").arg(static_cast<int>(style));
        messages << message;
        // What the window shows while the box is open.
        titokDuringMessage << text(Control::txtTitok);
        pointsDuringMessage << text(Control::txtAktualisPontszam);
    }
    void Hibarajz(int stage) override { log << QStringLiteral("Hibarajz%1").arg(stage); }
    void Rajztorles() override { log << QStringLiteral("Rajztorles"); }
    void focusLetterBox() override { log << QStringLiteral("focus"); }
    void FileMegletVizsgalat() override { log << QStringLiteral("FileMegletVizsgalat"); }

    std::map<Control, QString> texts;
    QStringList log;
    QStringList messages;
    QStringList titokDuringMessage;
    QStringList pointsDuringMessage;
};

// Hands out the numbers a test asks for, one per draw attempt.
class ScriptedRandom : public RandomSource {
public:
    void reseed() override { ++reseeds; }
    [[nodiscard]] double next() override {
        if (values.empty()) {
            return 0.0;
        }
        const double value = values.front();
        values.pop_front();
        return value;
    }

    // Queues the number that makes the category draw the given draw number.
    void queueDrawNumber(int drawNumber, QStringView categoryName = u"Minden") {
        const Category* category = findCategory(categoryName);
        values.push_back((drawNumber - category->first + 0.5) / category->span);
    }

    std::deque<double> values;
    int reseeds = 0;
};

}  // namespace vurmalo::test
