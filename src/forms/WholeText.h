#pragma once

namespace vurmalo {

// Lets screen readers read a text box's text whole. Qt's own accessible interface of a text box
// answers the question where the run of text attributes around a character lies with an empty
// run, from the character to itself; Orca, which splits a box's line into runs by their
// language, then ends the line with the last run and says it one character short ("Hardwar" for
// "Hardware"). The boxes are read through an interface of the kit instead, which tells what
// Qt's tells and one run over the whole text, as a box without attributes has.
//
// Qt makes a widget's interface once, at the first event it tells of the widget, which may come
// while the widget is being made: so this holds for every text box made after the call, whatever
// made it. Calling it again changes nothing.
void tellTextBoxesWhole();

}  // namespace vurmalo
