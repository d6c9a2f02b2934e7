#include "support/languagepack.h"

#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>

TestLanguagePack::TestLanguagePack(const std::map<QString, QByteArray>& files)
{
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    if (!QFile::exists(rcc))
        return;
    QString entries;
    for (const auto& [name, content] : files) {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return;
        entries += QStringLiteral("<file>%1</file>").arg(name);
    }
    QFile qrc(m_dir.filePath(QStringLiteral("pack.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return;
    qrc.write(QStringLiteral("<RCC><qresource prefix=\"/\">%1</qresource></RCC>").arg(entries).toUtf8());
    qrc.close();
    const QString pack = m_dir.filePath(QStringLiteral("pack.rcc"));
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(rcc, {QStringLiteral("--binary"), QStringLiteral("pack.qrc"), QStringLiteral("-o"), pack});
    if (process.waitForFinished() && process.exitCode() == 0)
        m_registered = RegisterLanguagePack(pack);
}

TestLanguagePack::~TestLanguagePack()
{
    if (m_registered)
        UnregisterLanguagePack();
}
