#pragma once

#include "toplist/TopList.h"

#include "TopListFileBytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace vurmalo {

inline const QByteArray defaultForm(defaultFormBytes);
inline const QByteArray savedForm(savedDefaultBytes);

// A fresh temporary directory for each test, with helpers to put and take the file's bytes.
class TopListFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }
    [[nodiscard]] QString filePath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont"));
    }

    void putFile(const QByteArray& bytes) const {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << filePath().toStdString();
        return file.readAll();
    }

    // Only the top-list file may be left in the directory: no temporary file of a save.
    [[nodiscard]] QStringList entries() const {
        return dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir temp_;
};

inline void expectNamesTheFile(const std::optional<FileError>& error, const QString& reason) {
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message.contains(QLatin1String("vurmalo.pont")))
        << error->message.toStdString();
    EXPECT_TRUE(error->message.contains(reason)) << error->message.toStdString();
}

}  // namespace vurmalo
