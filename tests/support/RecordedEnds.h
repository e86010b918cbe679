#pragma once

#include "windows/ProgramEnd.h"

#include <QList>

namespace vurmalo::test {

// The end of the program for window tests: records the exit code of every end asked for, in
// order, and ends nothing.
class RecordedEnds final : public ProgramEnd {
public:
    [[nodiscard]] const QList<int>& codes() const { return codes_; }

private:
    void leave(int exitCode) override { codes_ << exitCode; }

    QList<int> codes_;
};

}  // namespace vurmalo::test
