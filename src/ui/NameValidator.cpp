#include "ui/NameValidator.h"

#include "toplist/Windows1250.h"

namespace vurmalo {

NameValidator::NameValidator(QObject* parent) : QValidator(parent) {}

QValidator::State NameValidator::validate(QString& input, int& /*pos*/) const {
    if (input.contains(u'"') || !fitsWindows1250(input)) {
        return Invalid;
    }
    // Every character of Windows-1250 is a single UTF-16 unit, so from here on the size is the
    // number of characters.
    return input.size() > maxNameLength ? Invalid : Acceptable;
}

}  // namespace vurmalo
