#include "app/PlatformChoice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <ostream>
#include <string>

namespace vurmalo {
namespace {

constexpr char platformVariable[] = "QT_QPA_PLATFORM";

// The player's platform before the program starts (nothing: the variable is unset), and what Qt
// is asked for after the choice.
struct PlatformCase {
    const char* name;
    std::optional<QByteArray> before;
    QByteArray after;
};

// A failed case is named by its environment.
void PrintTo(const PlatformCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformChoiceTest : public testing::TestWithParam<PlatformCase> {
protected:
    // The test's own environment comes back whatever a case set.
    void SetUp() override {
        if (qEnvironmentVariableIsSet(platformVariable)) {
            saved_ = qgetenv(platformVariable);
        }
    }
    void TearDown() override {
        if (saved_) {
            qputenv(platformVariable, *saved_);
        } else {
            qunsetenv(platformVariable);
        }
    }

private:
    std::optional<QByteArray> saved_;
};

// No platform chosen: X11 first, Wayland where no X server answers. A platform the player chose
// is kept as it is.
TEST_P(PlatformChoiceTest, X11FirstUnlessThePlayerChose) {
    const PlatformCase& c = GetParam();
    if (c.before) {
        qputenv(platformVariable, *c.before);
    } else {
        qunsetenv(platformVariable);
    }
    choosePlatform();
    EXPECT_TRUE(qEnvironmentVariableIsSet(platformVariable));
    EXPECT_EQ(qgetenv(platformVariable).toStdString(), c.after.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoiceTest,
    testing::Values(PlatformCase{"unset", std::nullopt, "xcb;wayland"},
                    PlatformCase{"empty", QByteArray(), "xcb;wayland"},
                    PlatformCase{"wayland", QByteArray("wayland"), "wayland"},
                    PlatformCase{"xcb", QByteArray("xcb"), "xcb"},
                    PlatformCase{"offscreen", QByteArray("offscreen"), "offscreen"},
                    PlatformCase{"list", QByteArray("wayland-egl;xcb"), "wayland-egl;xcb"}),
    [](const testing::TestParamInfo<PlatformCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace vurmalo
