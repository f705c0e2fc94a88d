/*
 * These tests check that the program remembers, for each file type, the folder where a file of
 * that type was last chosen, and offers that folder or a given fallback next time. The fixture
 * points user-scope native QSettings at a temporary directory and clears it before each test, so
 * remembered folders never pass between tests or reach the machine's real settings. folder()
 * creates real subdirectories, because a remembered folder that no longer exists is not offered.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "services/recent_folders.h"

namespace tw {
namespace {

class RecentFolders : public testing::Test {
protected:
    QTemporaryDir settingsDir;
    QTemporaryDir files;

    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
        // This redirects user-scope native settings into the temporary directory, so the clear()
        // below empties only this test's store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
    }
    QString folder(const char* name) const
    {
        // The folder must exist on disk. The absolute path is returned because that is the form
        // recentFolder gives back and is compared with.
        QDir(files.path()).mkpath(QString::fromLatin1(name));
        return QDir(files.filePath(QString::fromLatin1(name))).absolutePath();
    }
};

TEST_F(RecentFolders, EachFileTypeStartsWhereAFileOfItsTypeWasLastChosen)
{
    const QString images = folder("images");
    const QString hex = folder("hex");
    rememberFolderOf(images + QStringLiteral("/board.mem"));
    // The upper-case extension is found by the lower-case hex lookup below, so types match without
    // regard to case.
    rememberFolderOf(hex + QStringLiteral("/firmware.HEX"));
    // firstFileType takes only the first pattern of the filter, so this looks up mem, not hex.
    EXPECT_EQ(recentFolder(firstFileType(QStringLiteral("mem files (*.mem);;hex files (*.hex)"))), images);
    EXPECT_EQ(recentFolder(firstFileType(QStringLiteral("hex files (*.hex)"))), hex);
    // No folder was remembered for bin, so the fallback given as the second argument comes back
    // unchanged.
    EXPECT_EQ(recentFolder(QStringLiteral("bin"), QStringLiteral("/fallback")), QStringLiteral("/fallback"));
    // A later choice moves it on.
    rememberFolderOf(hex + QStringLiteral("/copy.mem"));
    // The type comes from the file's extension, not from its folder: copy.mem moves mem's folder
    // to the hex folder.
    EXPECT_EQ(recentFolder(QStringLiteral("mem")), hex);
}

TEST_F(RecentFolders, AFolderThatIsGoneIsNotOffered)
{
    const QString gone = folder("gone");
    rememberFolderOf(gone + QStringLiteral("/a.def"));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // Once the folder is removed and no fallback is given, an empty string comes back.
    EXPECT_EQ(recentFolder(QStringLiteral("def")), QString());
}

TEST_F(RecentFolders, TheFirstTypeOfAFilter)
{
    EXPECT_EQ(firstFileType(QStringLiteral("Mem Files (*.mem);;hex files (*.hex)")), QStringLiteral("mem"));
    EXPECT_EQ(firstFileType(QStringLiteral("Definition (*.DEF)")), QStringLiteral("def"));
    // A pattern without an extension yields an empty type.
    EXPECT_EQ(firstFileType(QStringLiteral("All files (*)")), QString());
}

}  // namespace
}  // namespace tw
