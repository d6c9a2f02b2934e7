#pragma once

#include "platform/resourcepackcheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// Language packs as Qt's resource compiler writes them, and the ways a pack comes to the
// program damaged (a copy cut short, bytes overwritten, a hand-made pack), for the tests
// of the pack check, of start-up and for the seeds of the pack's fuzz target.

// A pack holding the files (name inside the pack, possibly with folders, and content),
// built with the given options of the resource compiler (see BuildLanguagePack); empty
// when it could not be built.
QByteArray PackOf(const std::map<QString, QByteArray>& files, const QStringList& rccOptions = {});

// The files of the sample pack: strings.json, which translates the idle message to
// "Prêt" and holds enough text to be compressed, and bitmaps/notes.txt, too small to be.
std::map<QString, QByteArray> SamplePackFiles();
// The sample pack built with the given options of the resource compiler (see
// BuildLanguagePack); empty when it could not be built.
QByteArray SamplePack(const QStringList& rccOptions = {});

// The options of every format version and compression the resource compiler writes.
std::vector<QStringList> EveryPackFormat();

struct PackDamage {
    const char* name;
    QStringList rccOptions;                       // of the sample pack that is damaged
    std::function<void(QByteArray& pack)> damage; // in place
    ResourcePackFault fault;                      // what the check finds
};
std::vector<PackDamage> PackDamages();

// The sample pack of the damage, damaged; empty when it could not be built.
QByteArray DamagedPack(const PackDamage& damage);

// The sample pack with strings.json holding the given bytes, built with the given options
// of the resource compiler; empty when it could not be built.
QByteArray PackWithStrings(const QByteArray& strings, const QStringList& rccOptions = {});

// A table of a pack that is no JSON object within the limits of a language pack, as a
// hand-edited or made-up pack holds it: strings.json of the sample pack replaced.
struct PackTableDamage {
    const char* name;
    QByteArray strings;          // the content of strings.json
    ResourcePackFinding finding; // what the check finds
    QString reason;              // what the refusal says after the pack's name
};
std::vector<PackTableDamage> PackTableDamages();

// A PNG picture of the size, of one bit a pixel, all black: a few kilobytes even at the
// largest size Qt decodes.
QByteArray PngOfSize(int width, int height);

// Pictures of a pack that cost more decoded than a language pack may (toolbar strips of
// thousands of pixels a side, or too many pixels together), or whose size cannot be
// read: the files added to the sample pack.
struct PackPictureDamage {
    const char* name;
    std::map<QString, QByteArray> pictures; // added to the files of the sample pack
    ResourcePackFinding finding;            // what the check finds
    QString reason;                         // what the refusal says after the pack's name
};
std::vector<PackPictureDamage> PackPictureDamages();

// The sample pack with the pictures added; empty when it could not be built.
QByteArray PackWithPictures(const std::map<QString, QByteArray>& pictures, const QStringList& rccOptions = {});
