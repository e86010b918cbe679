#pragma once

#include <QValidator>

namespace vurmalo {

// Keeps a typed top-list name savable: at most 15 characters, no double quote (the file has no
// escape for it) and nothing that the Windows-1250 file cannot hold, so it reads back as typed.
class NameValidator : public QValidator {
    Q_OBJECT

public:
    static constexpr int maxNameLength = 15;

    explicit NameValidator(QObject* parent = nullptr);

    [[nodiscard]] State validate(QString& input, int& pos) const override;
};

}  // namespace vurmalo
