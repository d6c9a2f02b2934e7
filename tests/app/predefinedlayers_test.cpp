/*
 * Tests how predefined layers pass through the profile. SavePredefinedLayers writes the
 * non-internal layers as a count and numbered entries, and LoadPredefinedLayers reads them back.
 * The Save Predefined Layers command edits them through a modal dialog, driven by handlers
 * registered before the command runs. New jobs receive the stored layers after their own four. A
 * last test checks that the symbol library lists the folders under Symbol as groups at start-up.
 */
#include "apptest.h"

#include "document/symbollibrary.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "support/modaldriver.h"
#include "support/processortime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

// Profile section and key under which the saved count is written; the entries follow as L0, L1 and
// so on.
const QString SECTION = QStringLiteral("UserLayers");
const QString COUNT = QStringLiteral("NoOfLayers");

// A plain layer named as given; callers vary only the internal flag.
std::unique_ptr<CLayer> UserLayer(const QString& name, bool internal = false)
{
    return std::make_unique<CLayer>(name, QStringLiteral("Drilled"), 10, 255, 2, 1, internal);
}

// The stored predefined layers, as new jobs receive them.
QStringList StoredNames()
{
    LayerList layers;
    CKestrovaApp::LoadPredefinedLayers(layers);
    QStringList names;
    for (const auto& layer : layers)
        names.append(layer->GetName());
    return names;
}

class PredefinedLayers : public AppTest {
protected:
    // Seeds the profile with plain layers, in the given order, before the program starts.
    void Store(std::initializer_list<const char*> names)
    {
        LayerList layers;
        for (const char* name : names)
            layers.push_back(UserLayer(QString::fromLatin1(name)));
        CKestrovaApp::SavePredefinedLayers(layers);
    }
    // Save Predefined Layers from the menu; the action drives the Edit Layer dialog.
    void Edit(std::function<void(QDialog&)> action)
    {
        // Registered before Run so that the handler is waiting when dialog 260 opens modally.
        WhenModalShows(QStringLiteral("260"), std::move(action));
        EXPECT_TRUE(Run(ID_SETTINGS_SAVE_PREDEFINED_LAYERS));
    }
};

TEST_F(PredefinedLayers, SavingWritesTheLayersThatAreNotInternalInOrder)
{
    LayerList layers;
    layers.push_back(UserLayer(QStringLiteral("__TempLayer"), true));
    layers.push_back(UserLayer(QStringLiteral("Holes")));
    layers.push_back(UserLayer(QStringLiteral("Marks")));
    // The internal layer is skipped and the rest renumbered: L0 holds layers[1], L1 holds
    // layers[2], and the returned count is 2, not 3.
    EXPECT_EQ(CKestrovaApp::SavePredefinedLayers(layers), 2);
    EXPECT_EQ(GetProfileInt(SECTION, COUNT, -1), 2);
    EXPECT_EQ(GetProfileString(SECTION, QStringLiteral("L0")), layers[1]->GetDescription());
    EXPECT_EQ(GetProfileString(SECTION, QStringLiteral("L1")), layers[2]->GetDescription());
    EXPECT_EQ(StoredNames(), (QStringList{"Holes", "Marks"}));
}

TEST_F(PredefinedLayers, SavingNoLayersWritesACountOfNone)
{
    Store({"Holes", "Marks"});
    // The -1 default tells a missing key from a written zero; the earlier count of two must be
    // overwritten by 0.
    EXPECT_EQ(CKestrovaApp::SavePredefinedLayers(LayerList()), 0);
    EXPECT_EQ(GetProfileInt(SECTION, COUNT, -1), 0);
    EXPECT_TRUE(StoredNames().isEmpty());
}

TEST_F(PredefinedLayers, CloseStoresTheEditedLayers)
{
    Store({"Holes"});
    ASSERT_TRUE(Start());
    Edit([](QDialog& dialog) {
        Click(dialog, QStringLiteral("187"));
        // Button 182 opens name dialog 257, as in EscStoresNothing; the typed name is added after
        // Holes, and OK (1) stores both.
        WhenModalShows(QStringLiteral("257"), [](QDialog& name) {
            TypeInto(Child<QLineEdit>(name, QStringLiteral("202")), QStringLiteral("Marks"));
            Click(name, QStringLiteral("1"));
        });
        Click(dialog, QStringLiteral("182"));
        Click(dialog, QStringLiteral("1"));
    });
    // The job opened at start took its own four layers plus Holes, 5 in all, and the edit does not
    // add Marks to it.
    LayerList stored;
    CKestrovaApp::LoadPredefinedLayers(stored);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]->GetName(), QStringLiteral("Holes"));
    EXPECT_TRUE(stored[0]->IsLocked());
    EXPECT_EQ(stored[1]->GetName(), QStringLiteral("Marks"));
    EXPECT_FALSE(stored[1]->IsLocked());
    // Open jobs keep their layers.
    EXPECT_EQ(Active()->GetDocument().GetLayerCount(), 5);
}

TEST_F(PredefinedLayers, EscStoresNothing)
{
    Store({"Holes"});
    ASSERT_TRUE(Start());
    Edit([](QDialog& dialog) {
        WhenModalShows(QStringLiteral("257"), [](QDialog& name) {
            TypeInto(Child<QLineEdit>(name, QStringLiteral("202")), QStringLiteral("Marks"));
            Click(name, QStringLiteral("1"));
        });
        Click(dialog, QStringLiteral("182"));
        // Escape closes the dialog without storing, so Marks is dropped and the profile keeps only
        // Holes.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(StoredNames(), QStringList{"Holes"});
}

TEST_F(PredefinedLayers, DeletingTheLastStoredLayerStoresNone)
{
    Store({"Holes"});
    ASSERT_TRUE(Start());
    Edit([](QDialog& dialog) {
        // 184 removes the only layer and leaves combo 188 empty; OK then writes a count of 0
        // instead of leaving the old entry.
        Click(dialog, QStringLiteral("184"));
        EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("188")).count(), 0);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(GetProfileInt(SECTION, COUNT, -1), 0);
    EXPECT_TRUE(StoredNames().isEmpty());
}

TEST_F(PredefinedLayers, WithNoneStoredTheDialogShowsAnEmptyList)
{
    ASSERT_TRUE(Start());
    Edit([](QDialog& dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("188")).count(), 0);
        Click(dialog, QStringLiteral("1"));
    });
    // Nothing was stored beforehand, yet after OK the key reads 0, not the -1 default.
    EXPECT_EQ(GetProfileInt(SECTION, COUNT, -1), 0);
}

// As many layers as a user may keep: each new job, the one of start-up and those of
// File > New, receives all of them after its own four, in order and with every property.
// Stored, started and made again in well under the time limit; a profile read again for
// each layer takes minutes.
TEST_F(PredefinedLayers, TenThousandLayersReachEveryNewJobInOrder)
{
    constexpr int STORED = 10000;
    LayerList layers;
    for (int i = 0; i < STORED; ++i) {
        auto layer = std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QStringLiteral("Remark %1").arg(i),
                                              i % 101, i * 40503 % 0x1000000, i % 7, i % 5, false);
        layer->SetVisible(i % 2 == 0);
        layer->SetPickable(i % 3 != 0);
        layer->SetLocked(i % 5 == 0);
        layers.push_back(std::move(layer));
    }
    // The processor time covers saving, start-up and File > New together.
    const auto started = ProcessorTimeUsed();
    ASSERT_EQ(CKestrovaApp::SavePredefinedLayers(layers), STORED);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run(ID_FILE_NEW));
    EXPECT_LT(ProcessorTimeUsed() - started, std::chrono::seconds(20));

    const QList<CChildFrame*> jobs = Frame().GetChildFrames();
    // The job of start-up and the one File > New made.
    ASSERT_EQ(jobs.size(), 2);
    for (CChildFrame* job : jobs) {
        const CKestrovaDoc& doc = job->GetDocument();
        // Index 3 is the last of the job's own four, so stored layer i sits at 4 + i; for example,
        // Layer 9999 sits at 10003.
        ASSERT_EQ(doc.GetLayerCount(), 4 + STORED);
        EXPECT_EQ(doc.GetLayer(3)->GetName(), QStringLiteral("Part"));
        EXPECT_EQ(doc.GetLayer(4)->GetName(), QStringLiteral("Layer 0"));
        EXPECT_EQ(doc.GetLayer(3 + STORED)->GetName(), QStringLiteral("Layer 9999"));
        for (int i = 0; i < STORED; ++i)
            ASSERT_EQ(doc.GetLayer(4 + i)->GetDescription(), layers[std::size_t(i)]->GetDescription()) << i;
    }
}

using SymbolLibraryAtStartUp = AppTest;

TEST_F(SymbolLibraryAtStartUp, ListsTheGroupsOfTheSymbolFolder)
{
    QDir().mkpath(m_installation.Path(QStringLiteral("Symbol/Arrows")));
    QDir().mkpath(m_installation.Path(QStringLiteral("Symbol/Holes")));
    ASSERT_TRUE(Start());
    // Two folders give two groups; Holes at index 1 leaves Arrows at 0.
    ASSERT_EQ(g_symbolLibrary.GetGroupCount(), 2);
    EXPECT_EQ(g_symbolLibrary.GetGroup(1).GetName(), QStringLiteral("Holes"));
    // g_symbolLibrary is global and outlives the test, so it is loaded again after the program
    // stops.
    Stop();
    g_symbolLibrary.Load(); // the library of no installation: empty
}

} // namespace
