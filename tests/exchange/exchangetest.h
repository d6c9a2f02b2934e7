/*
 * Builds DXF drawings as text, one group code and value per pair of lines, so the import tests can
 * describe their input in a few calls. Drawing wraps entity, block, table and header text into
 * sections and ends the result with EOF. ReadDxfText writes such bytes to a temporary file and
 * runs CDxfReader on it. EzdxfReports hands files to an outside Python reader so its results can
 * be compared. FakeFileChooser replaces the document's file chooser for its lifetime and records
 * each dialog request.
 */
#pragma once

#include "document/exchange/dxfreader.h"
#include "document/filechooser.h"
#include "geometry/contour2d.h"
#include "support/testdata.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// Small DXF drawings written group by group, for the import tests.
namespace dxf {

// Seventeen significant digits are enough for a double to read back as the same value, so
// coordinates survive the round trip through the text.
inline std::string Number(double value) { return QString::number(value, 'g', 17).toStdString(); }

// Each group is two lines, the code and then the value; Group(8, "0") gives "8\n0\n".
inline std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }
inline std::string Group(int code, double value) { return Group(code, Number(value)); }

// Writes the three coordinates under code, code+10 and code+20, with z fixed at zero; Point(10, 1,
// 2) gives groups 10, 20 and 30 holding 1, 2 and 0.
inline std::string Point(int code, double x, double y)
{
    return Group(code, x) + Group(code + 10, y) + Group(code + 20, 0.0);
}

// The common groups of an entity: type, layer and, for paper space, group 67.
inline std::string Head(const char* type, const char* layer = "0", bool paperSpace = false)
{
    return Group(0, type) + Group(8, layer) + (paperSpace ? Group(67, "1") : std::string());
}

inline std::string Line(double x1, double y1, double x2, double y2, const char* layer = "0", bool paper = false)
{
    return Head("LINE", layer, paper) + Point(10, x1, y1) + Point(11, x2, y2);
}

inline std::string Arc(double cx, double cy, double radius, double start, double end)
{
    return Head("ARC") + Point(10, cx, cy) + Group(40, radius) + Group(50, start) + Group(51, end);
}

inline std::string Circle(double cx, double cy, double radius)
{
    return Head("CIRCLE") + Point(10, cx, cy) + Group(40, radius);
}

struct Vertex {
    double x;
    double y;
    double bulge = 0.0;
    int flags = 0;
};

// The vertex count in group 90 is taken from the list's size. A bulge group follows a vertex only
// when its bulge is non-zero, and the flags field is not written here.
inline std::string LwPolyline(std::initializer_list<Vertex> vertices, bool closed)
{
    std::string text = Head("LWPOLYLINE") + Group(90, std::to_string(vertices.size())) + Group(70, closed ? "1" : "0");
    for (const Vertex& v : vertices)
        text += Group(10, v.x) + Group(20, v.y) + (v.bulge != 0.0 ? Group(42, v.bulge) : std::string());
    return text;
}

// Unlike LwPolyline, each vertex is its own VERTEX entity on the same layer, carrying its bulge
// and flags only when they are non-zero. The run ends with SEQEND, and the polyline's own point is
// fixed at the origin.
inline std::string Polyline(std::initializer_list<Vertex> vertices, bool closed, const char* layer = "0")
{
    std::string text = Head("POLYLINE", layer) + Group(66, "1") + Group(70, closed ? "1" : "0") + Point(10, 0, 0);
    for (const Vertex& v : vertices) {
        text += Head("VERTEX", layer) + Point(10, v.x, v.y);
        if (v.bulge != 0.0)
            text += Group(42, v.bulge);
        if (v.flags != 0)
            text += Group(70, std::to_string(v.flags));
    }
    return text + Head("SEQEND", layer);
}

// The counts in groups 73 and 74 are taken from the two vectors. Control points go out under code
// 10 and fit points under 11, and only x and y of each Vertex are used.
inline std::string Spline(const std::vector<Vertex>& fitPoints, const std::vector<Vertex>& controlPoints)
{
    std::string text = Head("SPLINE") + Group(70, "8") + Group(71, "3") + Group(72, "0")
                       + Group(73, std::to_string(controlPoints.size())) + Group(74, std::to_string(fitPoints.size()));
    for (const Vertex& v : controlPoints)
        text += Point(10, v.x, v.y);
    for (const Vertex& v : fitPoints)
        text += Point(11, v.x, v.y);
    return text;
}

inline std::string Section(const char* name, const std::string& content)
{
    return Group(0, "SECTION") + Group(2, name) + content + Group(0, "ENDSEC");
}

// The block's base point is the origin, and its name appears in both group 2 and group 3; Insert
// refers to it by the same name.
inline std::string Block(const char* name, const std::string& entities)
{
    return Group(0, "BLOCK") + Group(8, "0") + Group(2, name) + Group(70, "0") + Point(10, 0, 0) + Group(3, name)
           + entities + Group(0, "ENDBLK") + Group(8, "0");
}

inline std::string Insert(const char* name, double x, double y)
{
    return Head("INSERT") + Group(2, name) + Point(10, x, y);
}

// The count in group 70 is the number of names, and every layer gets the same fixed set of groups
// after its name.
inline std::string LayerTable(std::initializer_list<const char*> names)
{
    std::string table = Group(0, "TABLE") + Group(2, "LAYER") + Group(70, std::to_string(names.size()));
    for (const char* name : names)
        table += Group(0, "LAYER") + Group(2, name) + Group(70, "0") + Group(62, "7") + Group(6, "CONTINUOUS");
    return table + Group(0, "ENDTAB");
}

// A drawing of these entities, with optional header, tables and blocks sections.
inline QByteArray Drawing(const std::string& entities, const std::string& blocks = {},
                          const std::string& tables = {}, const std::string& header = {})
{
    // Sections come out in the order header, tables, blocks, entities, and an empty string leaves
    // its section out. So Drawing(Line(0, 0, 1, 0)) holds only an ENTITIES section before EOF.
    std::string text;
    if (!header.empty())
        text += Section("HEADER", header);
    if (!tables.empty())
        text += Section("TABLES", tables);
    if (!blocks.empty())
        text += Section("BLOCKS", blocks);
    text += Section("ENTITIES", entities) + Group(0, "EOF");
    return QByteArray::fromStdString(text);
}

} // namespace dxf

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads the DXF text through a file as the import does; ok tells whether it could be read.
inline ContourArray ReadDxfText(const QByteArray& text, double unitFactor = 1.0, bool* ok = nullptr)
{
    // The temporary folder and its file go away when dir leaves scope, so the reader must finish
    // reading before the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    WriteFileBytes(path, text);
    CDxfReader reader(path, unitFactor);
    // Thanks to the short-circuit, ReadEntities runs only after Open succeeds.
    const bool read = reader.Open() && reader.ReadEntities();
    if (ok)
        *ok = read;
    return std::move(reader.GetContours());
}

// Runs the outside DXF reader (ezdxf) once on all the files (it takes a second to start):
// for each file its audit's errors, then one line per model-space entity (type, layer,
// thickness and what matters of its geometry), or why the file could not be read.
inline QStringList EzdxfReports(const QStringList& paths)
{
    // The n helper rounds to six decimals and adds 0.0, so a negative zero prints as 0. Each
    // file's report ends with a record-separator character. A file that fails prints its traceback
    // to standard output in place of its entries.
    static const char* script = R"py(
import sys, traceback, ezdxf
def n(v):
    return "%g" % (round(v, 6) + 0.0)
def report(path):
    doc = ezdxf.readfile(path)
    layers = ",".join(layer.dxf.name for layer in doc.layers)
    auditor = doc.audit()
    print("release", doc.dxfversion)
    print("errors", len(auditor.errors))
    for error in auditor.errors:
        print("error", error.message)
    print("layers", layers)
    for e in doc.modelspace():
        t = e.dxftype()
        out = [t, e.dxf.layer, "t=" + n(e.dxf.get("thickness", 0))]
        if t == "LINE":
            out += [n(e.dxf.start.x), n(e.dxf.start.y), n(e.dxf.end.x), n(e.dxf.end.y)]
        elif t in ("ARC", "CIRCLE"):
            out += [n(e.dxf.center.x), n(e.dxf.center.y), n(e.dxf.radius)]
            if t == "ARC":
                out += [n(e.dxf.start_angle), n(e.dxf.end_angle)]
        elif t == "POLYLINE":
            out += ["closed" if e.is_closed else "open"]
            out += ["(%s %s %s)" % (n(v.dxf.location.x), n(v.dxf.location.y), n(v.dxf.bulge)) for v in e.vertices]
        print(" ".join(out))
for path in sys.argv[1:]:
    try:
        report(path)
    except Exception:
        traceback.print_exc(file=sys.stdout)
    print("\x1e", flush=True)
)py";
    QProcess python;
    // The script is passed inline with -c, and the file paths follow as its arguments, where it
    // reads them from sys.argv.
    python.start(QStringLiteral(KESTROVA_PYTHON),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + paths);
    // Waits up to sixty seconds for the one run that covers all the files.
    python.waitForFinished(60000);
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    QStringList reports = output.split(u'\x1e');
    // Splitting on the separator leaves one piece after the last separator, which is dropped; with
    // two files, "a\x1eb\x1e" splits into "a", "b" and an empty tail.
    reports.removeLast(); // after the last separator
    for (QString& report : reports)
        report = report.trimmed();
    const QString failure = QString::fromUtf8(python.readAllStandardError()).trimmed();
    // If Python did not start or stopped early, fewer reports come back than there are paths. Each
    // missing report is filled with the standard-error text, so callers can still index the result
    // by path.
    while (reports.size() < paths.size())
        reports.append(failure);
    return reports;
}

// Calls front, so it relies on the padding above to return at least one entry.
inline QString EzdxfReport(const QString& path) { return EzdxfReports({path}).front(); }

// Answers the document's file dialogs with a fixed path and records what they asked.
class FakeFileChooser : public IFileChooser {
public:
    // SetFileChooser returns the chooser it replaced, and the destructor puts that one back. Fakes
    // nested in one scope therefore restore correctly when destroyed in reverse order.
    explicit FakeFileChooser(QString answer) : m_answer(std::move(answer)) { m_previous = SetFileChooser(this); }
    ~FakeFileChooser() override { SetFileChooser(m_previous); }
    // Copying is deleted so that no second object restores the previous chooser again or records
    // into a separate list.
    FakeFileChooser(const FakeFileChooser&) = delete;
    FakeFileChooser& operator=(const FakeFileChooser&) = delete;

    QString ChooseFileToOpen(const FileDialogRequest& request) override { return Record(request, false); }
    QString ChooseFileToSave(const FileDialogRequest& request) override { return Record(request, true); }

    // requests and saving grow together, so saving[i] tells whether requests[i] came from a save
    // dialog.
    std::vector<FileDialogRequest> requests;
    std::vector<bool> saving;

private:
    QString Record(const FileDialogRequest& request, bool save)
    {
        requests.push_back(request);
        saving.push_back(save);
        // Every request gets the same answer, whatever it asked for.
        return m_answer;
    }

    QString m_answer;
    IFileChooser* m_previous = nullptr;
};
