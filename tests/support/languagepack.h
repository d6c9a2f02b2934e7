#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

// Builds a language pack file holding the given files (name inside the pack, possibly
// with folders, and content) with Qt's resource compiler and the given options of it (for
// example {"--format-version", "2", "--compress-algo", "zlib"}); false when it could not.
bool BuildLanguagePack(const std::map<QString, QByteArray>& files, const QString& packFile,
                       const QStringList& rccOptions = {});

// A language pack holding the given files (name inside the pack, possibly with folders,
// and content), built with Qt's resource compiler and registered while the object lives.
class TestLanguagePack {
public:
    explicit TestLanguagePack(const std::map<QString, QByteArray>& files);
    ~TestLanguagePack();
    TestLanguagePack(const TestLanguagePack&) = delete;
    TestLanguagePack& operator=(const TestLanguagePack&) = delete;

    // False when the pack could not be built (no resource compiler) or registered.
    bool IsRegistered() const { return m_registered; }

private:
    QTemporaryDir m_dir;
    bool m_registered = false;
};
