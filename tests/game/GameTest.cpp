/*
 * Tests the game's rules through a FakeGameView and a ScriptedRandom. Each test queues draw
 * numbers, loads the game, writes into the letter, solution or category box, then calls the game's
 * matching method. It checks the texts shown, the game's state and the logged order of view calls.
 * A number must be queued before the call that draws, because an empty queue gives 0.0 and so a
 * different puzzle. Parameterised suites cover the rule for comparing a typed solution and the
 * category names that are refused.
 */
#include "CaseName.h"
#include "FakeGameView.h"
#include "ScriptedRandom.h"

#include "game/Game.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace vurmalo::test {
namespace {

using namespace Qt::StringLiterals;

// Draw numbers of puzzles the tests play on.
constexpr int matrix = 3;          // "MÁTRIX", Filmcím
constexpr int csupasz = 85;        // "CSUPASZ PISZTOLY 2 1/2", Filmcím
constexpr int csekk = 740;         // "CSEKK", Tárgy
constexpr int toltotoll = 670;     // "TÖLTŐTOLL", Tárgy
constexpr int hangyaszSun = 1363;  // "HANGYÁSZ SÜN", Növény, Állat
constexpr int zene = 401;          // "QUEEN", Zene

// Followed by the puzzle in capitals, as in the lost rounds below; each "\r" breaks the line in
// the message.
const QString lostMessagePrefix =
    u"Sajnos ez most nem sikerült.\r\r      Talán a következő.\r\r"
    u"A Helyes megfejtés: "_s;
const QString wonMessage = u"   S I K E R Ü L T  ! ! !\r\rG R A T U L Á L O K  ! ! !"_s;

// The view and the random source are declared before game, so both exist before game is built on
// them, as members are constructed in declaration order.
class GameTest : public ::testing::Test {
protected:
    // Starts the program on the puzzle at the given draw number.
    void start(int drawNumber) {
        // Queued before load because load draws the puzzle.
        random.queueDrawNumber(drawNumber);
        game.load();
    }
    // The game reads the letter from the box itself, so the text is set before the guess.
    void letter(const QString& typed) {
        view.setText(Control::txtEgyBetu, typed);
        game.guessLetter();
    }
    void solution(const QString& typed) {
        view.setText(Control::txtMegfejtes, typed);
        game.guessSolution();
    }
    [[nodiscard]] QString shown(Control control) const { return view.text(control); }

    FakeGameView view;
    ScriptedRandom random;
    Game game{view, random};
};

// On the first draw there is no total yet, so OsszPont holds no value and the total box stays
// empty. The round starts at 10 points.
TEST_F(GameTest, LoadSequenceChecksTheFileAndShowsTheFirstPuzzle) {
    start(matrix);
    EXPECT_EQ(view.log.value(0), u"FileMegletVizsgalat"_s);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), QString());
    EXPECT_EQ(shown(Control::txtAktualisPontszam), u"10"_s);
    EXPECT_EQ(shown(Control::txtMufaj), u"Filmcím"_s);
    EXPECT_EQ(shown(Control::txtTitok), u"_  _  _  _  _  _"_s);
    EXPECT_EQ(game.state().Rejtveny, u"MÁTRIX"_s);
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
    EXPECT_FALSE(game.state().OsszPont.has_value());
}

// Each character is joined to the next by two blanks, letters and digits show as underscores, and
// blanks and slashes show as they are. "2 1/2" comes out as "_" "  " " " "  " "_" "  " "/" "  "
// "_", which is where the run of five blanks comes from.
TEST_F(GameTest, MaskedDisplayShowsSeparatorsAndHidesDigits) {
    start(csupasz);
    const QString masked = shown(Control::txtTitok);
    EXPECT_EQ(masked, u"_  _  _  _  _  _  _     _  _  _  _  _  _  _  _     _     _  /  _"_s);
}

// MÁTRIX holds none of B to H. Each one appends " X;" to the record, steps the points down the
// table (7 after one error, down to 1 after seven), clears the letter box and ends by giving the
// focus back.
TEST_F(GameTest, WrongLettersLowerThePointsByTheTableAndDrawTheStages) {
    start(matrix);
    const QStringList wrong{u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s};
    const int expectedPoints[] = {7, 6, 5, 4, 3, 2, 1};
    QString record;
    for (int i = 0; i < wrong.size(); ++i) {
        letter(wrong[i]);
        record += u' ' + wrong[i] + u';';
        EXPECT_EQ(shown(Control::txtAktualisPontszam), QString::number(expectedPoints[i]));
        EXPECT_EQ(shown(Control::txtEzMarVolt), record);
        EXPECT_EQ(game.state().HibaSzamlalo, i + 1);
        EXPECT_TRUE(view.log.contains(QStringLiteral("Hibarajz%1").arg(i + 1)));
        EXPECT_EQ(shown(Control::txtEgyBetu), QString());
        EXPECT_EQ(view.log.last(), u"focus"_s);
    }
    EXPECT_TRUE(view.messages.isEmpty());
}

// CSEKK is queued now, because the round lost below draws the next puzzle.
TEST_F(GameTest, EighthErrorLosesTheRound) {
    start(matrix);
    random.queueDrawNumber(csekk);
    for (const char16_t* wrong : {u"B", u"C", u"D", u"E", u"F", u"G", u"H"}) {
        letter(QString::fromUtf16(wrong));
    }
    view.log.clear();
    letter(u"L"_s);

    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages.first(), lostMessagePrefix + u"MÁTRIX"_s);
    // While the box is open, the window shows the whole puzzle and the points left after the
    // eighth error, 0.
    EXPECT_EQ(view.titokDuringMessage.first(), u"M  Á  T  R  I  X"_s);
    EXPECT_EQ(view.pointsDuringMessage.first(), u"0"_s);
    // Stage 8 before the report, the clearing after it, then the load sequence.
    const QStringList expected{u"Hibarajz8"_s, u"message 0"_s, u"Rajztorles"_s,
                               u"FileMegletVizsgalat"_s, u"focus"_s};
    EXPECT_EQ(view.log, expected);

    // A loss takes 3 from the total; with no total before, it becomes -3. The new round starts
    // clean.
    EXPECT_EQ(game.state().OsszPont, -3);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), u"-3"_s);
    EXPECT_EQ(shown(Control::txtAktualisPontszam), u"10"_s);
    EXPECT_EQ(shown(Control::txtEzMarVolt), QString());
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
    EXPECT_EQ(game.state().Rejtveny, u"CSEKK"_s);
    EXPECT_EQ(shown(Control::txtMufaj), u"Tárgy"_s);
}

// Lower-case letters reveal their capitals, and a win with no errors adds the full 10 points.
TEST_F(GameTest, RevealingTheLastLetterWinsTenPoints) {
    start(matrix);
    random.queueDrawNumber(csekk);
    for (const char16_t* found : {u"m", u"á", u"t", u"r", u"i"}) {
        letter(QString::fromUtf16(found));
    }
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_EQ(shown(Control::txtTitok), u"M  Á  T  R  I  _"_s);
    letter(u"x"_s);

    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages.first(), wonMessage);
    EXPECT_EQ(view.titokDuringMessage.first(), u"M  Á  T  R  I  X"_s);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), u"10"_s);
    EXPECT_EQ(game.state().Rejtveny, u"CSEKK"_s);
    EXPECT_EQ(shown(Control::txtTitok), u"_  _  _  _  _"_s);
    EXPECT_EQ(view.log.last(), u"focus"_s);
}

TEST_F(GameTest, LetterGuessRulesOnTheTable) {
    start(toltotoll);  // TÖLTŐTOLL
    letter(u"t"_s);    // three T at once
    EXPECT_EQ(shown(Control::txtTitok), u"T  _  _  T  _  T  _  _  _"_s);
    letter(u"O"_s);  // O does not reveal Ö or Ő
    EXPECT_EQ(shown(Control::txtTitok), u"T  _  _  T  _  T  O  _  _"_s);
    letter(u"ő"_s);  // a small accented letter counts as its capital
    EXPECT_EQ(shown(Control::txtTitok), u"T  _  _  T  Ő  T  O  _  _"_s);
    EXPECT_EQ(game.state().HibaSzamlalo, 0);

    letter(u"t"_s);  // a letter already revealed costs nothing
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
    letter(u"q"_s);
    letter(u"q"_s);  // the same wrong letter twice costs twice and is recorded twice
    EXPECT_EQ(game.state().HibaSzamlalo, 2);
    EXPECT_EQ(shown(Control::txtEzMarVolt), u" Q; Q;"_s);
    letter(u" "_s);  // a blank the puzzle does not hold is a wrong letter like any other
    EXPECT_EQ(shown(Control::txtEzMarVolt), u" Q; Q;  ;"_s);
    // Three errors (Q, Q and the blank) leave 5 points by the table.
    EXPECT_EQ(shown(Control::txtAktualisPontszam), u"5"_s);
}

// HANGYÁSZ SÜN already shows its blank, so typing one is neither an error nor recorded.
TEST_F(GameTest, SeparatorInThePuzzleCountsAsFound) {
    start(hangyaszSun);
    const QString before = shown(Control::txtTitok);
    letter(u" "_s);
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
    EXPECT_EQ(shown(Control::txtTitok), before);
    EXPECT_EQ(shown(Control::txtEzMarVolt), QString());
}

// Only the two focus calls are logged, so neither empty box makes a guess.
TEST_F(GameTest, EmptyBoxesChangeNothingButTheFocus) {
    start(matrix);
    const QString masked = shown(Control::txtTitok);
    view.log.clear();
    letter(QString());
    solution(QString());
    EXPECT_EQ(view.log, (QStringList{u"focus"_s, u"focus"_s}));
    EXPECT_EQ(shown(Control::txtTitok), masked);
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
}

// A puzzle's draw number, the typed solution, and whether the game takes it as right.
struct SolutionCase {
    int drawNumber;
    const char16_t* guess;
    bool accepted;
};

class SolutionTest : public GameTest, public ::testing::WithParamInterface<SolutionCase> {};

// A refused solution counts as one error, recorded as " *;", which leaves 7 points. An accepted
// one adds all 10. The next puzzle is queued only on acceptance, since only a win draws.
TEST_P(SolutionTest, FullSolutionIsComparedPositionByPosition) {
    const SolutionCase c = GetParam();
    start(c.drawNumber);
    if (c.accepted) {
        random.queueDrawNumber(matrix);  // the next puzzle
    }
    solution(QString::fromUtf16(c.guess));
    EXPECT_EQ(view.messages.size(), c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_EQ(view.messages.first(), wonMessage);
        EXPECT_EQ(shown(Control::txtOsszesPontszam), u"10"_s);
    } else {
        EXPECT_EQ(shown(Control::txtEzMarVolt), u" *;"_s);
        EXPECT_EQ(shown(Control::txtAktualisPontszam), u"7"_s);
        EXPECT_TRUE(view.log.contains(u"Hibarajz1"_s));
    }
    EXPECT_EQ(shown(Control::txtMegfejtes), QString());
    EXPECT_EQ(view.log.last(), u"focus"_s);
}

// Positions are compared one by one, and positions past the end of a short guess are matched
// against its last letter. So "CSEK" passes, because its K stands in for the fifth K. "CSE" fails
// at the fourth position, where E meets K. "TÖLTŐTO" fails because O meets L.
INSTANTIATE_TEST_SUITE_P(
    PrefixRule, SolutionTest,
    ::testing::Values(SolutionCase{csekk, u"CSEKK", true}, SolutionCase{csekk, u"csekk", true},
                      SolutionCase{csekk, u"CSEKKÓ", true},  // extra characters at the end
                      SolutionCase{csekk, u"CSEK", true},    // the rest repeats the last letter
                      SolutionCase{csekk, u"CSE", false}, SolutionCase{csekk, u"CSEKO", false},
                      SolutionCase{toltotoll, u"töltőtol", true},
                      SolutionCase{toltotoll, u"TÖLTŐTO", false},
                      SolutionCase{toltotoll, u"TOLTOTOLL", false},  // accents count
                      SolutionCase{matrix, u"MATRIX", false},
                      SolutionCase{csupasz, u"csupasz pisztoly 2 1/2", true}),
    [](const ::testing::TestParamInfo<SolutionCase>& row) {
        return caseName(row.param.guess) + (row.param.accepted ? "_Accepted" : "_Refused");
    });

// Three errors leave 5 points by the table, and a right solution adds what is left.
TEST_F(GameTest, RightSolutionAfterThreeErrorsAddsFivePoints) {
    start(csekk);
    random.queueDrawNumber(matrix);
    for (const char16_t* wrong : {u"A", u"B", u"D"}) {
        letter(QString::fromUtf16(wrong));
    }
    solution(u"csekk"_s);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), u"5"_s);
}

// Seven wrong solutions are errors like wrong letters; the eighth loses, taking 3 from the total
// and clearing the solution box.
TEST_F(GameTest, EighthErrorByAWrongSolutionLosesTheRound) {
    start(csekk);
    random.queueDrawNumber(matrix);
    for (int i = 0; i < 7; ++i) {
        solution(u"X"_s);
    }
    EXPECT_TRUE(view.messages.isEmpty());
    solution(u"Y"_s);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages.first(), lostMessagePrefix + u"CSEKK"_s);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), u"-3"_s);
    EXPECT_EQ(shown(Control::txtMegfejtes), QString());
}

// The win adds 10 and the loss after eight errors takes 3, giving 7. CSEKK is queued as the draw
// after the loss.
TEST_F(GameTest, TotalScoreAddsUpWonAndLostRounds) {
    start(csekk);
    random.queueDrawNumber(matrix);
    random.queueDrawNumber(csekk);
    solution(u"CSEKK"_s);  // +10, next puzzle MÁTRIX
    for (int i = 0; i < 8; ++i) {
        letter(u"Q"_s);  // -3
    }
    EXPECT_EQ(game.state().Rejtveny, u"CSEKK"_s);
    EXPECT_EQ(shown(Control::txtOsszesPontszam), u"7"_s);
    EXPECT_EQ(game.state().OsszPont, 7);
}

// Changing category only clears the drawing: no message and no focus. The total stays unset and
// the typed boxes are kept as they were.
TEST_F(GameTest, CategoryChangeAbandonsTheRoundWithoutCost) {
    start(matrix);
    for (const char16_t* wrong : {u"B", u"C", u"D", u"E", u"F", u"G", u"H"}) {
        letter(QString::fromUtf16(wrong));
    }
    view.setText(Control::txtEgyBetu, u"k"_s);
    view.setText(Control::txtMegfejtes, u"valami"_s);
    view.setText(Control::txtMufajValaszto, u"Zene"_s);
    random.queueDrawNumber(zene, u"Zene");
    view.log.clear();
    game.changeCategory();

    EXPECT_EQ(view.log, QStringList{u"Rajztorles"_s});
    EXPECT_EQ(game.state().Rejtveny, u"QUEEN"_s);
    EXPECT_EQ(shown(Control::txtMufaj), u"Zene"_s);
    EXPECT_EQ(shown(Control::txtAktualisPontszam), u"10"_s);
    EXPECT_EQ(shown(Control::txtEzMarVolt), QString());
    EXPECT_EQ(shown(Control::txtOsszesPontszam), QString());
    EXPECT_EQ(game.state().HibaSzamlalo, 0);
    EXPECT_FALSE(game.state().OsszPont.has_value());
    EXPECT_EQ(shown(Control::txtEgyBetu), u"k"_s);
    EXPECT_EQ(shown(Control::txtMegfejtes), u"valami"_s);
}

// Category names must match exactly, so a different case, missing accents, a trailing blank or an
// empty name are all refused.
class UnknownCategoryTest : public GameTest,
                            public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(UnknownCategoryTest, IsRefusedAndTheListShowsThePuzzlesCategory) {
    start(matrix);
    letter(u"B"_s);
    view.setText(Control::txtMufajValaszto, QString::fromUtf16(GetParam()));
    view.log.clear();
    game.changeCategory();

    EXPECT_EQ(view.messages, QStringList{u"Ismeretlen műfajt adott meg!!!"_s});
    // Only the message is logged, with style 16. The list is reset to the current puzzle's
    // category, and the round goes on with its one error.
    EXPECT_EQ(view.log, QStringList{u"message 16"_s});
    EXPECT_EQ(shown(Control::txtMufajValaszto), u"Filmcím"_s);
    EXPECT_EQ(game.state().Rejtveny, u"MÁTRIX"_s);
    EXPECT_EQ(game.state().HibaSzamlalo, 1);
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownCategoryTest,
                         ::testing::Values(u"minden", u"Filmcim", u"Orszag, Varos", u"TÁRGY", u"",
                                           u"Zene "),
                         [](const ::testing::TestParamInfo<const char16_t*>& row) {
                             return caseName(row.param);
                         });

// A name typed into the list but never applied is not used: the draw after the win uses the
// category of the puzzle just played, and the list is set back to it.
TEST_F(GameTest, TypedNameThatWasNeverAppliedDrawsFromThePuzzleJustPlayed) {
    start(csekk);  // Tárgy
    view.setText(Control::txtMufajValaszto, u"Bármi"_s);
    random.queueDrawNumber(toltotoll, u"Tárgy");
    solution(u"CSEKK"_s);
    EXPECT_EQ(game.state().Rejtveny, u"TÖLTŐTOLL"_s);
    EXPECT_EQ(shown(Control::txtMufajValaszto), u"Tárgy"_s);
}

// Before any puzzle has been played there is no category to go back to, so the draw uses Minden.
TEST_F(GameTest, TypedNameAtTheVeryFirstDrawFallsBackToMinden) {
    view.setText(Control::txtMufajValaszto, u"semmi"_s);
    start(csekk);
    EXPECT_EQ(game.state().Rejtveny, u"CSEKK"_s);
    EXPECT_EQ(shown(Control::txtMufajValaszto), u"Minden"_s);
}

TEST_F(GameTest, HardwareIsDrawnFromItsOwnBlock) {
    view.setText(Control::txtMufajValaszto, u"Hardware"_s);
    random.queueDrawNumber(1412, u"Hardware");
    game.load();
    EXPECT_EQ(game.state().Rejtveny, u"MIKROFON"_s);
    EXPECT_EQ(shown(Control::txtMufaj), u"Hardware"_s);
}

// Each code point maps to exactly one: ß stays as it is rather than growing to two letters, and a
// character outside the basic plane passes through as one.
TEST(UpperCasing, MapsEachCharacterToOne) {
    EXPECT_EQ(upperCased(u"őűáéíóöúü"_s), std::u32string(U"ŐŰÁÉÍÓÖÚÜ"));
    EXPECT_EQ(upperCased(u"ß"_s), std::u32string(U"ß"));
    EXPECT_EQ(upperCased(u"i 1/2-x,."_s), std::u32string(U"I 1/2-X,."));
    EXPECT_EQ(upperCased(u"😀a"_s), std::u32string(U"😀A"));
}

// Errors 1 to 8 give 7 down to 0 points, one less for each error after the first step from 10.
TEST(PointsTable, AfterEachError) {
    const int expected[] = {7, 6, 5, 4, 3, 2, 1, 0};
    for (int errors = 1; errors <= 8; ++errors) {
        EXPECT_EQ(pointsAfterErrors(errors), expected[errors - 1]) << errors;
    }
}

}  // namespace
}  // namespace vurmalo::test
