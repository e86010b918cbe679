#include "TopListInvariants.h"

#include "toplist/TopListFormat.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vurmalo {
namespace {

constexpr qsizetype tenMegabytes = 10 * 1000 * 1000;
// The ranking works out a score's value once for every total it ranks, about a second per 10 MB
// of digits under the sanitizers; the 10 MB score is left to the fuzzer's large-input pass.
constexpr qsizetype oneMegabyte = 1000 * 1000;

// Inputs too large to commit, built here: one line of about 10 MB in several shapes.
struct LargeInput {
    const char* name;
    QByteArray bytes;
};

[[nodiscard]] std::vector<LargeInput> largeInputs() {
    const QByteArray letters(tenMegabytes, 'A');
    const QByteArray tail(",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n");
    return {
        {"quoted name of 10 MB", '"' + letters + '"' + tail},
        {"bare item of 10 MB", letters + tail},
        {"unclosed quote over 10 MB", "\"Vexo\",\"" + letters},
        {"1 MB of digits as a score", "\"Vexo\"," + QByteArray(oneMegabyte, '9') + tail},
        {"10 MB of spaces", QByteArray(tenMegabytes, ' ')},
        {"10 MB of undefined bytes", QByteArray(tenMegabytes, '\x98')},
    };
}

void expectInvariantsHold(const QByteArray& bytes, const std::string& what) {
    const QString failure = checkTopListInvariants(bytes);
    EXPECT_TRUE(failure.isEmpty()) << what << ": " << failure.toStdString();
}

// The committed seeds of the fuzzer, replayed in every build so that a regression in the reader
// shows up even where the fuzzer itself is not built.
TEST(CorpusReplayTest, EverySeedFileKeepsTheRules) {
    const QDir corpus(QStringLiteral(VURMALO_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        expectInvariantsHold(file.readAll(), name.toStdString());
    }
}

TEST(CorpusReplayTest, TenMegabyteLinesKeepTheRules) {
    for (const LargeInput& input : largeInputs()) {
        ASSERT_LE(input.bytes.size(), maxTopListFileSize) << input.name;
        expectInvariantsHold(input.bytes, input.name);
    }
}

TEST(CorpusReplayTest, ATenMegabyteNameReadsBackWhole) {
    const LargeInput input = largeInputs().front();
    const TopListRead read = parseTopList(input.bytes);
    ASSERT_FALSE(read.error.has_value()) << read.error->message.toStdString();
    EXPECT_EQ(read.list[0].name.size(), tenMegabytes);
    EXPECT_EQ(read.list[0].score, QStringLiteral("75"));
    EXPECT_EQ(read.list[4].score, QStringLiteral("5"));
}

}  // namespace
}  // namespace vurmalo
