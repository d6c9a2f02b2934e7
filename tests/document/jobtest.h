#pragma once

#include "document/docview.h"
#include "document/kestrovadoc.h"
#include "document/snapshotfolder.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "platform/archive.h"
#include "platform/oledatetime.h"
#include "support/fixtures.h"
#include "support/testdata.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The job archive of the document as saving would write it.
inline QByteArray JobArchive(CKestrovaDoc& doc)
{
    CArchive archive = CArchive::ForStoring();
    doc.Serialize(archive);
    return archive.Data();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline CLayer& PartLayer(CKestrovaDoc& doc) { return *doc.GetLayer(doc.GetPartLayerIndex()); }

inline CEntity* AddLine(CLayer& layer, double x1, double y1, double x2, double y2)
{
    auto line = std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2));
    CEntity* added = line.get();
    layer.AddEntity(std::move(line));
    return added;
}

// Counts the redraws the document asks for.
class CountingView : public CDocView {
public:
    void InvalidateAll() override { ++invalidated; }
    int invalidated = 0;
};

// A job as a user leaves it: fixed date so that archives compare, a few texts, a picked
// corner, a picture scale and entities on two layers.
inline void FillJob(CKestrovaDoc& doc)
{
    doc.GetJobInfo().SetDate(COleDateTime(43831.5));
    doc.GetJobInfo().SetCustomerName(QStringLiteral("Tamberu"));
    doc.GetJobInfo().SetProjectName(QStringLiteral("Gasket"));
    doc.GetPartInfo().SetQuantity(12);
    doc.GetRefRect().SetPoint(1, CPoint2D(12.5, -3.0));
    doc.SetScaleX(4.25);
    doc.SetScaleY(4.5);
    doc.SetPixelSize(0.2);
    AddLine(PartLayer(doc), 0.0, 0.0, 120.0, 80.0);
    PartLayer(doc).AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(50.0, 40.0), 25.0, 30.0, 120.0)));
    AddLine(*doc.GetVectorLayer(), -5.0, 2.0, 7.0, 9.0);
}

// Tests of the job document: a temporary installation, recorded messages and a private
// temporary folder for undo snapshots.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemp);
    }

    // A path in the test's folder.
    QString FilePath(const QString& name) const { return m_files.filePath(name); }
    // The undo snapshot files in the process's snapshot folder, and the path of one.
    QStringList SnapshotFiles() const
    {
        return QDir(UndoSnapshotFolder()).entryList({QStringLiteral("ZN_*.tmp")}, QDir::Files);
    }
    QString SnapshotPath(const QString& name) const { return QDir(UndoSnapshotFolder()).filePath(name); }

    TempInstallation m_install;
    MessageRecorder m_messages;
    QTemporaryDir m_files;
    QTemporaryDir m_temp;
    QByteArray m_previousTemp;
};
