// Writes the seed corpora of the reader targets with the program's own writers: small
// valid files of every reader, one folder per target under the given folder. Run once
// when a file format changes; the output is kept under tests/data/fuzz.

#include "fuzzsupport.h"

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "entities/entsymbol.h"
#include "entities/enttext.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "support/languagepack.h"
#include "support/packdamage.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {
// The root of the seed output; WriteSeed writes beneath it, so main sets it before any writer
// runs.
QDir g_out;

void WriteSeed(const QString& target, const QString& name, const QByteArray& bytes)
{
    g_out.mkpath(target);
    QFile file(g_out.filePath(target + u'/' + name));
    // A seed that cannot be opened or written whole is only reported on stderr, and the remaining
    // seeds are still written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

// An unreadable file answers an empty array, so the caller writes an empty seed instead of
// failing.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A closed outline: a line from (0,0) to (20,0), an arc up to (20,10), a line back to (0,10), and
// Close joins it to the start.
std::unique_ptr<CContour2D> ArcContour()
{
    auto contour = std::make_unique<CContour2D>();
    contour->AddLine(CPoint2D(0.0, 0.0), CPoint2D(20.0, 0.0));
    contour->Add(std::make_unique<CArc2D>(CPoint2D(20.0, 0.0), CPoint2D(20.0, 10.0), 0.5));
    contour->AddLine(CPoint2D(20.0, 10.0), CPoint2D(0.0, 10.0));
    contour->Close();
    return contour;
}

std::unique_ptr<CEntSpline> Spline()
{
    // The points are all added first, and FinishPoints is called once after the last of them.
    auto spline = std::make_unique<CEntSpline>();
    for (const CPoint2D& point : {CPoint2D(0.0, 0.0), CPoint2D(10.0, 5.0), CPoint2D(20.0, -3.0), CPoint2D(30.0, 4.0)})
        spline->AddPoint(point);
    spline->FinishPoints();
    return spline;
}

std::unique_ptr<CEntSymbol> Symbol()
{
    auto symbol = std::make_unique<CEntSymbol>(QStringLiteral("Group/Shape"));
    symbol->AddContour(ArcContour());
    symbol->SetBasePoint(CPoint2D(10.0, 5.0));
    return symbol;
}

// The picture entity is made from a file, so a 3 x 2 image is first saved as a BMP, chosen by its
// suffix, in the temporary folder.
std::unique_ptr<CEntPicture> Picture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("picture.bmp"));
    image.save(path);
    return CEntPicture::FromFile(path);
}

// One entity of every kind.
EntityList EveryKind()
{
    EntityList entities;
    entities.push_back(std::make_unique<CEntLine>(CPoint2D(1.0, 2.0), CPoint2D(30.0, 40.0)));
    entities.push_back(std::make_unique<CEntArc>(CArc2D(CPoint2D(5.0, 5.0), 4.0, 30.0, 120.0)));
    entities.push_back(std::make_unique<CEntMarker>(CPoint2D(7.0, 8.0), 0));
    entities.push_back(std::make_unique<CEntText>(CPoint2D(2.0, 3.0), QStringLiteral("Kestrova \u00e9")));
    entities.push_back(std::make_unique<CEntEllipse>(CPoint2D(0.0, 0.0), CPoint2D(20.0, 0.0), 5.0));
    entities.push_back(std::make_unique<CEntPolygon>(CLine2D(CPoint2D(0.0, 0.0), CPoint2D(10.0, 0.0)), 6));
    entities.push_back(std::make_unique<CEntPline>(ArcContour()));
    entities.push_back(Spline());
    entities.push_back(Symbol());
    entities.push_back(Picture());
    return entities;
}

// The pointers do not own the entities; they stay valid only while the list they came from lives.
EntityPtrArray Pointers(const EntityList& entities)
{
    EntityPtrArray pointers;
    for (const auto& entity : entities)
        pointers.push_back(entity.get());
    return pointers;
}

void WriteEntityLists()
{
    const QString target = QStringLiteral("entitylist_fuzz");
    // One temporary file serves every store, so each seed is read from it right after its store
    // and before the next store overwrites it.
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("clp.prj"));
    EntityList entities = EveryKind();
    for (const auto& entity : entities) {
        // Each entity is stored alone, so every kind gets its own seed, named by its kind number.
        CEntity* const one[] = {entity.get()};
        StoreEntityFile(path, one);
        WriteSeed(target, QStringLiteral("kind%1.prj").arg(entity->GetKind()), FileBytes(path));
    }
    StoreEntityFile(path, Pointers(entities));
    WriteSeed(target, QStringLiteral("every_kind.prj"), FileBytes(path));
}

void FillJob(CKestrovaDoc& doc)
{
    for (auto& entity : EveryKind()) {
        // The picture entity goes to the document's picture layer, every other kind to the part
        // layer.
        CLayer* layer = entity->GetKind() == KIND_PICTURE ? doc.GetPictureLayer() : doc.GetLayer(doc.GetPartLayerIndex());
        layer->AddEntity(std::move(entity));
    }
    doc.GetTempLayer()->AddEntity(std::make_unique<CEntLine>(CPoint2D(-5.0, -5.0), CPoint2D(5.0, 5.0)));
    doc.SetReferencePoint(0, CPoint2D(1.0, 1.0));
    doc.RecalcExtents();
}

void WriteJobs()
{
    const QString target = QStringLiteral("jobfile_fuzz");
    CKestrovaDoc doc;
    FillJob(doc);
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("job.prj"));
    doc.OnSaveDocument(path);
    WriteSeed(target, QStringLiteral("compound.prj"), FileBytes(path));
    // The saved file and the bare JobBytes archive of the same job give two seeds; the empty
    // document below gives the seed of a new job.
    WriteSeed(target, QStringLiteral("plain.prj"), JobBytes(doc));
    CArchive snapshot = CArchive::ForStoring();
    doc.SerializeSnapshot(snapshot);
    WriteSeed(target, QStringLiteral("snapshot.tmp"), snapshot.Data());
    CKestrovaDoc empty;
    WriteSeed(target, QStringLiteral("new_job.prj"), JobBytes(empty));
}

void WriteSymbols()
{
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("shape.sym"));
    Symbol()->SerializeFile(path, true);
    WriteSeed(QStringLiteral("symbol_fuzz"), QStringLiteral("shape.sym"), FileBytes(path));
}

void WriteDxf()
{
    CKestrovaDoc doc;
    FillJob(doc);
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("export.dxf"));
    // Exports the same filled job as the job seeds, given a fixed time rather than the clock's.
    doc.ExportDxf(path, QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    WriteSeed(QStringLiteral("dxf_fuzz"), QStringLiteral("export.dxf"), FileBytes(path));
}

void WritePointLists()
{
    const QString target = QStringLiteral("pointlist_fuzz");
    // Points with X and Y letters, CRLF line ends, a comment line and an empty line between
    // points.
    WriteSeed(target, QStringLiteral("square.txt"),
              "; measured points\r\nPT X0 Y0\r\nPT X10.5 Y0\r\n\r\nPT X10.5 Y-7.25\r\nPT X0 Y-7.25\r\n");
    // Variants of the same lines: numbers without axis letters, a comma as decimal mark, an
    // exponent, signs, extra spaces and a closing comment.
    WriteSeed(target, QStringLiteral("whole_tokens.txt"), "PT 1 2\nPT X3,5 Y4\n  PT  X-1e2  Y+5  \n;end\n");
}

// The shipped library and a few broken ones: fields missing or extra, numbers that are
// not numbers, code page 1252 text, a line of 3000 characters and bytes that are no text.
void WriteReferenceLibraries()
{
    const QString target = QStringLiteral("refrectlibrary_fuzz");
    // The shipped library is copied as it is; if it cannot be read, the seed is empty.
    WriteSeed(target, QStringLiteral("shipped.dat"), FileBytes(QStringLiteral(KESTROVA_RESOURCES_DIR "/Data/ReferenceDb.dat")));
    WriteSeed(target, QStringLiteral("broken_fields.dat"),
              "A4, 297\r\n, , \r\nBoard, wide, tall, remarks, more\r\n,,,,\r\nCaf\xe9, 1e400, -5, \xff\xfe\r\n");
    // 3000 characters exceed the reader's 2047-character pieces, and the second line ends without
    // a newline.
    WriteSeed(target, QStringLiteral("long_line.dat"), "Long, 10, 20, " + QByteArray(3000, 'r') + "\nA4, 297, 210");
    WriteSeed(target, QStringLiteral("binary.dat"), QByteArray::fromHex("00ff2c0d0a2c2c00802c3130"));
}

void WriteCalibrations()
{
    const QString target = QStringLiteral("calibration_fuzz");
    WriteSeed(target, QStringLiteral("camera.cfg"), FileBytes(QStringLiteral(KESTROVA_TEST_DATA_DIR "/photos/camera.cfg")));
    // A calibration of a single line with no line end, beside the full camera.cfg from the test
    // data.
    WriteSeed(target, QStringLiteral("one_line.cfg"), "4259.771 1918.264 4235.812 1066.018 1.0 -0.125295 0.049582 -0.00818 0.003656");
}

// A dark plate with a hole on white paper, small enough for the whole pipeline, in two
// formats the program takes and two it refuses, a GIF, and a JPEG whose header states
// 30000 x 30000 pixels.
void WritePictures()
{
    const QString target = QStringLiteral("picture_fuzz");
    // White paper of 48 x 32; the plate covers x 10 to 37 and y 8 to 23.
    QImage plate(48, 32, QImage::Format_RGB888);
    plate.fill(Qt::white);
    for (int y = 8; y < 24; ++y) {
        for (int x = 10; x < 38; ++x) {
            // Pixels more than 4 from (18,16) turn dark and those within stay white as the hole:
            // (20,16) gives 4, white; (23,16) gives 25, dark.
            if ((x - 18) * (x - 18) + (y - 16) * (y - 16) > 16)
                plate.setPixelColor(x, y, QColor(20, 25, 30));
        }
    }
    // Each format is encoded into memory and named by its lowercased name, e.g. JPEG gives
    // plate.jpeg.
    for (const char* format : {"JPEG", "PNG", "BMP", "PPM"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        plate.save(&buffer, format);
        WriteSeed(target, QStringLiteral("plate.") + QString::fromLatin1(format).toLower(), bytes);
    }
    // A GIF of one pixel without a colour table.
    WriteSeed(target, QStringLiteral("dot.gif"),
              QByteArray::fromHex("474946383961010001000000002C00000000010001000002003B"));
    QByteArray huge;
    QBuffer buffer(&huge);
    buffer.open(QIODevice::WriteOnly);
    // A real 16 x 16 JPEG is encoded first, so the file stays small and valid apart from the
    // patched size.
    QImage(16, 16, QImage::Format_RGB888).save(&buffer, "JPEG");
    // The frame header: marker FF C0, length, precision, then height and width.
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC0", 2));
    // Height starts 5 bytes after the marker and width 7, each two bytes high first: 30000 >> 8 is
    // 117, 30000 & 0xFF is 48, and 117 * 256 + 48 is 30000.
    for (const qsizetype at : {frame + 5, frame + 7}) {
        huge[at] = char(30000 >> 8);
        huge[at + 1] = char(30000 & 0xFF);
    }
    WriteSeed(target, QStringLiteral("regress_states_30000_squared.jpg"), huge);
}

// The file name of a seed pack, after the name of its damage.
QString SeedName(const char* damage)
{
    QString name = QString::fromUtf8(damage);
    // Every character that is not a letter or digit becomes an underscore, e.g. "bad size!" gives
    // bad_size_.rcc.
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    return name + QStringLiteral(".rcc");
}

// Language packs of every format the resource compiler writes, and the damaged packs and
// tables of the tests.
void WriteLanguagePacks()
{
    const QString target = QStringLiteral("languagepack_fuzz");
    // A whole translation: the program's own tables and a few pictures in their folder.
    std::map<QString, QByteArray> program;
    const QDir resources(QStringLiteral(KESTROVA_RESOURCES_DIR));
    // Each JSON table at the top of the resources folder is keyed by its bare file name.
    for (const QString& name : resources.entryList({QStringLiteral("*.json")}, QDir::Files))
        program[name] = FileBytes(resources.filePath(name));
    const QDir bitmaps(resources.filePath(QStringLiteral("bitmaps")));
    // The pattern matches 131.png and 132.png, keyed under bitmaps/ so the pack keeps their
    // folder.
    for (const QString& name : bitmaps.entryList({QStringLiteral("13[12].png")}, QDir::Files))
        program[QStringLiteral("bitmaps/") + name] = FileBytes(bitmaps.filePath(name));
    const QString path = QDir(FuzzFolder()).filePath(QStringLiteral("program.rcc"));
    BuildLanguagePack(program, path);
    WriteSeed(target, QStringLiteral("program_tables.rcc"), FileBytes(path));
    for (const QStringList& format : EveryPackFormat()) {
        // Each format list needs at least four entries; its second and fourth name the seed.
        const QString name = QStringLiteral("v%1_%2.rcc").arg(format.at(1), format.at(3));
        WriteSeed(target, name, SamplePack(format));
    }
    // Damaged packs, damaged tables and damaged pictures each get a seed named after their damage.
    for (const PackDamage& damage : PackDamages())
        WriteSeed(target, SeedName(damage.name), DamagedPack(damage));
    for (const PackTableDamage& damage : PackTableDamages())
        WriteSeed(target, SeedName(damage.name), PackWithStrings(damage.strings));
    for (const PackPictureDamage& damage : PackPictureDamages())
        WriteSeed(target, SeedName(damage.name), PackWithPictures(damage.pictures));
}
} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is taken; anything else prints the usage and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // The environment comes first, because the writers call FuzzFolder, which needs the temporary
    // folder made here.
    InitFuzzEnvironment(&argc, &argv);
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    WriteEntityLists();
    WriteJobs();
    WriteSymbols();
    WriteDxf();
    WritePointLists();
    WriteReferenceLibraries();
    WriteCalibrations();
    WritePictures();
    WriteLanguagePacks();
    return 0;
}
