#pragma once

#include <QSet>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace vurmalo {

// The rules of a top-list name box, so that what the player makes of a name reads back from the
// file as shown: no double quote (the file has no escape for it), nothing that the Windows-1250
// file cannot hold, and typing never takes a name past 15 characters.
//
// A name the window put into the box (read from the file, so it may be longer, or even hold a
// quote) is shown and kept whole. The player may delete from a longer one and move about in it,
// but it takes no new character until it is 15 characters long or shorter; the first change the
// player makes to a name that holds a quote drops the quote. A paste or a drop gives what typing
// the same characters one by one would give: the characters the file cannot hold are left out
// and the rest goes in as far as there is room; an edit of which nothing can go in is refused.
class NameValidator : public QValidator {
    Q_OBJECT

public:
    static constexpr int maxNameLength = 15;

    // Becomes the validator of the box and follows its text.
    explicit NameValidator(QLineEdit& box);

    // Puts a name of the window's own into the box.
    void showName(const QString& name);

    [[nodiscard]] State validate(QString& input, int& pos) const override;

private:
    // Whether the box may hold the text: the window's own name, a text it has held since (undo
    // and redo go back to those), or a savable text that is at most 15 characters long or what is
    // left of the text before the edit after deleting some of it.
    [[nodiscard]] bool allowed(const QString& text) const;

    QLineEdit& box_;
    // The name the window put into the box last, and every text the box has held since.
    QString given_;
    QSet<QString> held_;
    // The text of the box before the edit that is being validated.
    QString before_;
};

// Puts a name into a name box: through the box's name rules when it has them, else as it is.
void showName(QLineEdit& box, const QString& name);

}  // namespace vurmalo
