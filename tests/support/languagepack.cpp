/*
 * Builds a binary resource pack by writing the given files into a temporary source folder, listing
 * them in a collection file and running Qt's resource compiler there. TestLanguagePack builds one
 * into its own temporary folder and registers it for as long as the object lives.
 */
#include "support/languagepack.h"

#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>

bool BuildLanguagePack(const std::map<QString, QByteArray>& files, const QString& packFile, const QStringList& rccOptions)
{
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    const QTemporaryDir sources;
    if (!QFile::exists(rcc) || !sources.isValid())
        return false;
    QString entries;
    for (const auto& [name, content] : files) {
        const QString path = sources.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A short write counts as failure, so no pack is built from a partly written file.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        entries += QStringLiteral("<file>%1</file>").arg(name);
    }
    QFile qrc(sources.filePath(QStringLiteral("pack.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return false;
    qrc.write(QStringLiteral("<RCC><qresource prefix=\"/\">%1</qresource></RCC>").arg(entries).toUtf8());
    qrc.close();
    // The output path is made absolute because the compiler runs inside the source folder, where a
    // relative path would resolve.
    QDir().mkpath(QFileInfo(packFile).absolutePath());
    QProcess process;
    process.setWorkingDirectory(sources.path());
    process.start(rcc, rccOptions + QStringList{QStringLiteral("--binary"), QStringLiteral("pack.qrc"),
                                                QStringLiteral("-o"), QFileInfo(packFile).absoluteFilePath()});
    // Also false when the compiler does not finish within waitForFinished's default 30 seconds.
    return process.waitForFinished() && process.exitCode() == 0;
}

TestLanguagePack::TestLanguagePack(const std::map<QString, QByteArray>& files)
{
    const QString pack = m_dir.filePath(QStringLiteral("pack.rcc"));
    m_registered = BuildLanguagePack(files, pack) && RegisterLanguagePack(pack);
}

TestLanguagePack::~TestLanguagePack()
{
    // Nothing is unregistered when building or registering failed.
    if (m_registered)
        UnregisterLanguagePack();
}
