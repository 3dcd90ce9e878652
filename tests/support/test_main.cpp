// Test entry point: runs every test inside a Qt application object whose
// settings and data folders point into a private temporary folder, so no
// test ever sees or changes the user's own configuration.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef ZARNEX_TEST_GUI
#include <QApplication>
#endif

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    // Test mode puts data and settings below the home folder: a home of its
    // own keeps test programs running side by side out of each other's files.
    qputenv("HOME", root);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
    QStandardPaths::setTestModeEnabled(true);

#ifdef ZARNEX_TEST_GUI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
